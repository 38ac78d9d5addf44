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
    onClicked: {
        if (!menu)
            menu = menuComponent.createObject(button)
        menu.open()
    }

    // Made at the first click, like the tooltip: every row of a list has this button.
    property MongolPopupMenu menu: null
    Component {
        id: menuComponent
        MongolPopupMenu {
            objectName: button.menuName
            y: button.height
            entries: button.entries
            onTriggered: key => button.triggered(key)
        }
    }
}
