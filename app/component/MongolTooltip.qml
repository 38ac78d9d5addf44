import QtQuick
import QtQuick.Controls
import Varuno

// A tooltip whose text reads vertically.
ToolTip {
    id: tip
    property string mongolText
    delay: 500
    padding: 6
    contentItem: MongolText {
        text: tip.mongolText
        color: "white"
        font.pixelSize: 13
    }
    background: Rectangle {
        color: Qt.rgba(0.38, 0.38, 0.38, 0.9)
        radius: 4
    }
}
