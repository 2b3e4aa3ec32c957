/*
 * Clears the vertex helper and adds nothing, so no vertices remain.
 */
#include "ui/EmptyImage.h"

#include "platform/uikit/VertexHelper.h"

void EmptyImage::OnPopulateMesh(Platform::VertexHelper& vh) { vh.Clear(); }
