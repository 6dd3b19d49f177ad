#!/usr/bin/env bash
# translations.sh update|check [LUPDATE]
#
#   update  refreshes every app/resources/translations/*.ts from the sources with lupdate:
#           new texts come in unfinished (to be translated, e.g. in Qt Linguist), texts that
#           left the sources are dropped.
#   check   fails, naming each text, when a text the program shows has no translation:
#           lupdate runs into a temporary copy of each .ts (the committed file is not
#           touched), and every unfinished or empty entry is listed (in the Chinese
#           catalogue only the texts whose source is not Chinese count); a Chinese string
#           literal in the sources that does not pass through tr(), QT_TR_NOOP or
#           QCoreApplication::translate is listed too (diagnostics through qDebug and
#           friends are not shown to the user and are left out).
#
# LUPDATE defaults to the lupdate on PATH. Locations are not written into the .ts, so
# code that only moves leaves it unchanged.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
lupdate="${2:-lupdate}"
# The folders whose texts the program shows: the program, the widget kit and the project
# file library (its reasons inside the error boxes).
sources=(app platform/LumivaneControls platform/control)
ts_dir="$root/app/resources/translations"

run_lupdate() {
    (cd "$root" && "$lupdate" -silent -no-obsolete -locations none "${sources[@]}" -ts "$1")
}

case "$mode" in
update)
    for ts in "$ts_dir"/*.ts; do
        run_lupdate "$ts"
        echo "updated ${ts#"$root"/}"
    done
    ;;
check)
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    failed=0
    for ts in "$ts_dir"/*.ts; do
        copy="$work/$(basename "$ts")"
        cp "$ts" "$copy"
        run_lupdate "$copy" >/dev/null
        # Print "context: source" of every entry without a finished, non-empty translation.
        # The Chinese catalogue only translates the texts whose source is not Chinese.
        only_foreign=0
        case "$(basename "$ts")" in *_zh*.ts) only_foreign=1 ;; esac
        missing="$(ONLY_FOREIGN=$only_foreign perl -CSD -Mutf8 -0777 -ne '
            while (/<context>\s*<name>(.*?)<\/name>(.*?)<\/context>/sg) {
                my ($context, $body) = ($1, $2);
                while ($body =~ /<message[^>]*>(.*?)<\/message>/sg) {
                    my $message = $1;
                    my ($source) = $message =~ /<source>(.*?)<\/source>/s;
                    my ($attributes, $text) = $message =~ /<translation([^>]*)>(.*?)<\/translation>/s;
                    $attributes //= q(); $text //= q();
                    next if $ENV{ONLY_FOREIGN} && $source =~ /\p{Han}/;
                    print "  $context: $source\n"
                        if $attributes =~ /unfinished/ || $text !~ /\S/;
                }
            }' "$copy")"
        if [ -n "$missing" ]; then
            echo "${ts#"$root"/}: texts without a translation (run scripts/translations.sh update, then translate them):"
            echo "$missing"
            failed=1
        fi
    done
    # Chinese literals that lupdate cannot see: strip comments, translated literals and
    # diagnostics (keeping line numbers), then report what is left.
    untranslated="$(cd "$root" && find "${sources[@]}" -name '*.cpp' -o -name '*.h' | sort \
        | xargs perl -CSD -Mutf8 -0777 -ne '
            my $text = $_;
            my $blank = sub { my $s = shift; $s =~ s/[^\n]//g; $s };
            my $string = q{"(?:[^"\\\\\n]|\\\\.)*"};
            $text =~ s{//[^\n]*|/\*.*?\*/}{$blank->($&)}seg;
            $text =~ s{\b(?:tr|QT_TR_NOOP|QT_TRANSLATE_NOOP|translate)\s*\(\s*(?:$string\s*,\s*)?$string}{$blank->($&)}seg;
            $text =~ s{\bq(?:Debug|Info|Warning|Critical|Fatal)\b[^;]*;}{$blank->($&)}seg;
            my $line = 1;
            for my $row (split /\n/, $text, -1) {
                for my $literal ($row =~ /($string)/g) {
                    print "  $ARGV:$line: $literal\n" if $literal =~ /\p{Han}/;
                }
                $line++;
            }')"
    if [ -n "$untranslated" ]; then
        echo "Chinese texts outside tr() (wrap them in tr() or QT_TR_NOOP):"
        echo "$untranslated"
        failed=1
    fi
    if [ "$failed" -eq 0 ]; then
        echo "every text has its translations"
    fi
    exit "$failed"
    ;;
*)
    echo "usage: $0 update|check [LUPDATE]" >&2
    exit 2
    ;;
esac
