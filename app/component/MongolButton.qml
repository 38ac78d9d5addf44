import QtQuick
import Varuno

// A button with a vertical Mongolian label: "filled", "outlined" or "text".
Rectangle {
    id: button
    property string text
    property string kind: "filled"
    property color accent: Theme.primary
    property int fontSize: Theme.fontSize
    signal clicked()

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 24
    radius: 4
    color: kind === "filled" ? (area.pressed ? Qt.darker(accent, 1.15) : accent)
                             : (area.containsMouse ? Qt.rgba(accent.r, accent.g, accent.b, 0.08) : "transparent")
    border.width: kind === "outlined" ? 1 : 0
    border.color: accent
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: Menksoft.toUnicode(button.text)
    Accessible.onPressAction: if (button.enabled) button.clicked()

    MongolText {
        id: label
        Accessible.ignored: true
        anchors.centerIn: parent
        text: button.text
        color: button.kind === "filled" ? Theme.textOnPrimary : button.accent
        font.family: Theme.fontFamily
        font.pixelSize: button.fontSize
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
