/*
 * Defines the logging category through which the text editor's messages can be filtered.
 */
#include "texteditor/texteditorlog.h"

Q_LOGGING_CATEGORY(lcTextEditor, "layerdesk.texteditor")
