import QtQuick
import Varuno

// A right click on a shown name offers to copy it; other clicks go to what lies below. The
// menu is made only when asked for: rows of long lists carry this area.
MouseArea {
    id: area
    property string text
    anchors.fill: parent
    acceptedButtons: Qt.RightButton
    enabled: text.length > 0
    onClicked: mouse => {
        const menu = copyMenu.createObject(area, { text: area.text })
        menu.openAt(mouse.x, mouse.y)
    }
    Component {
        id: copyMenu
        CopyMenu {
            onClosed: destroy()
        }
    }
}
