import QtQuick
import Varuno

// The ring around what the keyboard has reached; drawn only while its owner has the focus.
Rectangle {
    property Item owner: parent
    property real inset: 1
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: inset
    visible: owner ? owner.activeFocus : false
    color: "transparent"
    border.width: 2
    border.color: Theme.primary
    radius: 6
    z: 100
}
