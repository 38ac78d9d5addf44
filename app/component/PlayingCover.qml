import QtQuick
import Varuno

// The playing bar's cover: over it, while the pointer rests there, a double arrow that
// points down when the now-playing page is open and up when it is not.
Item {
    id: cover
    property string source
    property bool pageShowing: false
    property bool hovered: false

    implicitWidth: 40
    implicitHeight: 40

    TesmarImage {
        anchors.fill: parent
        cornerRadius: 8
        source: cover.source
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        visible: cover.hovered
        color: Qt.rgba(0, 0, 0, 0.4)
        Text {
            objectName: "coverArrow"
            anchors.centerIn: parent
            text: FrameIcons.doubleArrow
            rotation: cover.pageShowing ? 90 : -90
            font.family: Icons.family
            Accessible.ignored: true
            font.pixelSize: 22
            color: "white"
        }
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: cover.hovered = containsMouse
        onClicked: Playing.show()
    }
}
