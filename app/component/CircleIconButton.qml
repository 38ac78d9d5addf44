import QtQuick
import QtQuick.Controls
import Varuno

// A round 45 x 45 icon button with an optional badge, a busy state, a ripple on press and a
// vertical tooltip.
Item {
    id: button
    property string icon
    property string badge
    property bool busy: false
    property string tooltip
    property int iconSize: 20
    property color iconColor: Theme.text
    readonly property real rippleRadius: 25
    signal clicked()

    width: 45
    height: 45
    activeFocusOnTab: true
    Keys.onSpacePressed: if (!button.busy) button.clicked()
    Keys.onReturnPressed: if (!button.busy) button.clicked()
    Keys.onEnterPressed: if (!button.busy) button.clicked()
    FocusRing {
        radius: width / 2
        inset: -2
    }
    Accessible.role: Accessible.Button
    Accessible.name: Menksoft.toUnicode(button.tooltip)
    Accessible.onPressAction: if (!button.busy) button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, area.containsMouse ? 0.06 : 0.03)
    }
    // Grows from where the press landed and drifts to the middle as it does, so that at its
    // full radius it stands centred on the button; fades once the press ends.
    Rectangle {
        id: ripple
        objectName: "circleRipple"
        property real progress: 0
        property point origin: Qt.point(button.width / 2, button.height / 2)
        readonly property real reach: button.rippleRadius * progress
        readonly property point centre: Qt.point(origin.x + (button.width / 2 - origin.x) * progress,
                                                 origin.y + (button.height / 2 - origin.y) * progress)
        x: centre.x - reach
        y: centre.y - reach
        width: reach * 2
        height: reach * 2
        radius: reach
        color: Qt.rgba(0, 0, 0, 0.12)
        opacity: 0
        NumberAnimation {
            id: spread
            target: ripple
            property: "progress"
            from: 0
            to: 1
            duration: 250
            easing.type: Easing.OutCubic
        }
        SequentialAnimation {
            id: fade
            NumberAnimation { target: ripple; property: "progress"; to: 1; duration: 80 }
            NumberAnimation { target: ripple; property: "opacity"; to: 0; duration: 200 }
        }
        function start(x, y) {
            fade.stop()
            origin = Qt.point(x, y)
            opacity = 1
            spread.restart()
        }
        function end() {
            spread.stop()
            fade.restart()
        }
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
        objectName: "circleBadge"
        visible: !button.busy && button.badge.length > 0
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        text: button.badge
        font.family: Icons.family
        Accessible.ignored: true
        font.pixelSize: 8
        color: button.iconColor
    }
    BusyIndicator {
        objectName: "circleBusy"
        visible: button.busy
        running: button.busy
        anchors.centerIn: parent
        width: 20
        height: 20
        // The style's padding would leave an 8 px spinner inside the 20 px box.
        padding: 0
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
        onPressed: mouse => ripple.start(mouse.x, mouse.y)
        onReleased: ripple.end()
        onCanceled: ripple.end()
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
