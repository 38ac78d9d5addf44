import QtQuick
import Varuno

// A right click on a shown name offers to copy it; other clicks go to what lies below.
MouseArea {
    id: area
    property string text
    anchors.fill: parent
    acceptedButtons: Qt.RightButton
    enabled: text.length > 0
    onClicked: mouse => menu.openAt(mouse.x, mouse.y)
    CopyMenu {
        id: menu
        text: area.text
    }
}
