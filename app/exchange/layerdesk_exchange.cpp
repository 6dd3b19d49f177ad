// Project export and import through the data model and the project file library.
#include "shell/layerdesk.h"

void LayerDesk::slot_inputButten() { }
void LayerDesk::slot_outputButten() { }
void LayerDesk::collectLayerRecords() { }
void LayerDesk::rebuildLayersFromModel() { }
void LayerDesk::buildLayerFromRecord(bool, VideoControlOSD *, SourceData *, bool) { }
