#include "shell/layerdesk.h"
