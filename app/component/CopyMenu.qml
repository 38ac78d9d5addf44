import QtQuick
import Varuno

// The one-entry menu that copies a shown name: Unicode Mongolian for other programs, the
// Menksoft form kept for pasting back here.
MongolPopupMenu {
    id: menu
    property string text
    objectName: "copyMenu"
    entries: [{ text: Strings.text("copy"), key: "copy" }]
    onTriggered: Menksoft.copy(menu.text)

    function openAt(px, py) {
        x = px
        y = py
        open()
    }
}
