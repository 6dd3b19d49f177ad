
/*
 * Provides the visibility macros that mark the stashhandle library's public classes. A program
 * linking the library statically must define STASHHANDLE_STATIC_DEFINE before this header is first
 * included, since the include guard fixes the first choice.
 */
#ifndef STASHHANDLE_EXPORT_H
#define STASHHANDLE_EXPORT_H

#ifdef STASHHANDLE_STATIC_DEFINE
#  define STASHHANDLE_EXPORT
#  define STASHHANDLE_NO_EXPORT
#else
#  ifndef STASHHANDLE_EXPORT
#    ifdef stashhandle_EXPORTS
        /* We are building this library */
#      define STASHHANDLE_EXPORT __attribute__((visibility("default")))
#    else
        /* We are using this library */
#      define STASHHANDLE_EXPORT __attribute__((visibility("default")))
#    endif
#  endif

#  ifndef STASHHANDLE_NO_EXPORT
#    define STASHHANDLE_NO_EXPORT __attribute__((visibility("hidden")))
#  endif
#endif

#ifndef STASHHANDLE_DEPRECATED
/* Defined outside the static and shared branches, so deprecation warnings work in both kinds of
   build. */
#  define STASHHANDLE_DEPRECATED __attribute__ ((__deprecated__))
#endif

#ifndef STASHHANDLE_DEPRECATED_EXPORT
#  define STASHHANDLE_DEPRECATED_EXPORT STASHHANDLE_EXPORT STASHHANDLE_DEPRECATED
#endif

#ifndef STASHHANDLE_DEPRECATED_NO_EXPORT
/* In a static build this reduces to the deprecation attribute alone, as the hidden-visibility
   macro is empty there. */
#  define STASHHANDLE_DEPRECATED_NO_EXPORT STASHHANDLE_NO_EXPORT STASHHANDLE_DEPRECATED
#endif

#if 0 /* DEFINE_NO_DEPRECATED */
#  ifndef STASHHANDLE_NO_DEPRECATED
#    define STASHHANDLE_NO_DEPRECATED
#  endif
#endif

#endif /* STASHHANDLE_EXPORT_H */
