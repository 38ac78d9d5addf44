#pragma once

class QQuickItem;

// The first editable text item in element and its descendants, depth first, or null:
// the input finds the field it wraps this way when the owner does not name it.
QQuickItem *mongolRenderEditable(QQuickItem *element);
