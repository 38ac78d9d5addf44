import QtQuick
import QtQuick.Controls
import Varuno

// A round 45 x 45 icon button with an optional badge, a busy state and a vertical tooltip.
Item {
    id: button
    property string icon
    property string badge
    property bool busy: false
    property string tooltip
    property int iconSize: 20
    property color iconColor: Theme.text
    signal clicked()

    width: 45
    height: 45
    Accessible.role: Accessible.Button
    Accessible.name: Menksoft.toUnicode(button.tooltip)
    Accessible.onPressAction: if (!button.busy) button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, area.pressed ? 0.10 : (area.containsMouse ? 0.06 : 0.03))
    }
    Text {
        visible: !button.busy
        anchors.centerIn: parent
        text: button.icon
        font.family: Icons.family
        Accessible.ignored: true
        font.pixelSize: button.iconSize
        color: button.iconColor
    }
    Text {
        visible: !button.busy && button.badge.length > 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        text: button.badge
        font.family: Icons.family
        Accessible.ignored: true
        font.pixelSize: 10
        color: button.iconColor
    }
    BusyIndicator {
        visible: button.busy
        running: button.busy
        anchors.centerIn: parent
        width: 20
        height: 20
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !button.busy
        hoverEnabled: true
        // A click puts the tooltip away until the pointer comes back: what the click opens
        // must not sit under it.
        property bool tipDone: false
        onContainsMouseChanged: tipDone = false
        onClicked: {
            tipDone = true
            button.clicked()
        }
    }
    MongolTooltip {
        visible: button.tooltip.length > 0 && area.containsMouse && !area.tipDone
        mongolText: button.tooltip
    }
}
