import QtQuick
import Varuno

// One rail destination: an icon, or the user's round picture, with a vertical tooltip.
Item {
    id: destination
    property string glyph
    property string tooltip
    property string avatar
    property bool selected: false
    signal clicked()

    height: 48
    activeFocusOnTab: true
    Keys.onSpacePressed: destination.clicked()
    Keys.onReturnPressed: destination.clicked()
    Keys.onEnterPressed: destination.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: Menksoft.toUnicode(destination.tooltip)
    Accessible.onPressAction: destination.clicked()

    Rectangle {
        objectName: "indicator"
        anchors.centerIn: parent
        width: 52
        height: 36
        radius: 18
        color: destination.selected ? Qt.rgba(0, 0.65, 0.64, 0.15)
                                    : (area.containsMouse ? Qt.rgba(0, 0, 0, 0.05) : "transparent")
    }
    Text {
        objectName: "destinationGlyph"
        visible: destination.avatar.length === 0
        anchors.centerIn: parent
        text: destination.glyph
        font.family: Icons.family
        Accessible.ignored: true
        font.pixelSize: 24
        color: destination.selected ? Theme.primary : Theme.hint
    }
    TesmarImage {
        objectName: "destinationAvatar"
        visible: destination.avatar.length > 0
        anchors.centerIn: parent
        width: 36
        height: 36
        cornerRadius: 18
        source: destination.avatar
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: destination.clicked()
    }
    FocusRing {
        anchors.fill: undefined
        anchors.centerIn: parent
        width: 58
        height: 42
        radius: 21
    }
    MongolTooltip {
        visible: area.containsMouse
        mongolText: destination.tooltip
        x: destination.width - 8
        y: 0
    }
}
