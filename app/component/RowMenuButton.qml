import QtQuick
import Varuno

// The "more" button of a list row and its pop-up menu. The row's actions object says which
// entries the menu has and runs the one chosen.
IconButton {
    id: button
    property var entries: []
    property string menuName
    signal triggered(string key)

    glyph: Icons.more
    size: 18
    // A list is one stop of the Tab key, not one per row.
    activeFocusOnTab: false
    color: Theme.hint
    tooltip: Strings.text("more")
    onClicked: menu.open()

    MongolPopupMenu {
        id: menu
        objectName: button.menuName
        y: parent.height
        entries: button.entries
        onTriggered: key => button.triggered(key)
    }
}
