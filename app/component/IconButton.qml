import QtQuick
import Varuno

// A bare glyph that reacts to clicks, with an optional vertical tooltip.
Item {
    id: button
    property string glyph
    property int size: 24
    property color color: Theme.text
    property string tooltip
    // What a screen reader says; a button without a tooltip names itself.
    property string accessibleName: Menksoft.toUnicode(tooltip)
    property real padding: 6
    signal clicked()

    implicitWidth: size + 2 * padding
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: button.accessibleName
    Accessible.onPressAction: button.clicked()
    implicitHeight: size + 2 * padding

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(button.width, button.height)
        height: width
        radius: width / 2
        color: Qt.rgba(0, 0, 0, area.pressed ? 0.10 : 0.05)
        visible: area.containsMouse
    }
    Text {
        anchors.centerIn: parent
        text: button.glyph
        font.family: Icons.family
        Accessible.ignored: true
        font.pixelSize: button.size
        color: button.color
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        // A click puts the tooltip away until the pointer comes back: a menu the click opens
        // must not sit under it.
        property bool tipDone: false
        onContainsMouseChanged: {
            tipDone = false
            if (containsMouse && !button.tip && button.tooltip.length > 0)
                button.tip = tipComponent.createObject(button)
        }
        onClicked: {
            tipDone = true
            button.clicked()
        }
    }
    FocusRing {
        radius: width / 2
    }
    // Made when the pointer first comes: a long list has a button on every row, and a
    // tooltip made up front with each row slowed the list's first showing.
    property MongolTooltip tip: null
    Component {
        id: tipComponent
        MongolTooltip {
            objectName: "iconTooltip"
            visible: button.tooltip.length > 0 && area.containsMouse && !area.tipDone
            mongolText: button.tooltip
        }
    }
}
