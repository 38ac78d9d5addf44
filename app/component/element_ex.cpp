/*
 * Searches a tree of Quick items for an editable text field by recursion.
 */
#include "component/element_ex.h"

#include <QQuickItem>

namespace {
// Compares class names as text, so the private Qt Quick headers are not needed.
bool isEditableText(const QQuickItem *item)
{
    // TextField derives from TextInput and TextArea from TextEdit.
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}
}

QQuickItem *mongolRenderEditable(QQuickItem *element)
{
    if (!element)
        return nullptr;
    if (isEditableText(element))
        return element;
    const auto children = element->childItems();
    // A child's whole subtree is searched before the next child, and the first hit ends the
    // search.
    for (QQuickItem *child : children) {
        if (QQuickItem *found = mongolRenderEditable(child))
            return found;
    }
    return nullptr;
}
