import QtQuick
import Varuno

// A list entry standing upright: leading item at the top, title and subtitle as two
// vertical lines side by side, trailing item at the bottom. Tiles of a list stand side by
// side from left to right.
Rectangle {
    id: tile
    property string title
    property string subtitle
    property Component leading
    property Component trailing
    property bool selected: false
    property int titleMaxLength: 240
    property color subtitleColor: Theme.hint
    // Whether the background marks the selected entry and the one under the pointer.
    property bool tinted: true
    signal clicked()

    implicitWidth: Math.max(column.implicitWidth, 40) + 8
    Keys.onSpacePressed: tile.clicked()
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()
    // Read as one entry: "title, subtitle".
    Accessible.role: Accessible.ListItem
    Accessible.name: Menksoft.toUnicode(subtitle.length > 0 ? title + ", " + subtitle : title)
    Accessible.selected: selected
    Accessible.onPressAction: tile.clicked()
    implicitHeight: column.implicitHeight + 16
    color: !tinted ? "transparent"
           : selected ? Qt.rgba(0, 0.65, 0.64, 0.12) : (area.containsMouse ? Qt.rgba(0, 0, 0, 0.04) : "transparent")

    MouseArea {
        id: area
        objectName: "tileArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: tile.clicked()
    }
    FocusRing {}
    CopyArea {
        text: tile.title
    }
    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 8
        spacing: 8
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: tile.leading
            active: tile.leading !== null
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 2
            MongolText {
                objectName: "tileTitle"
                Accessible.ignored: true
                text: tile.title
                maxLines: 1
                height: Math.min(naturalHeight, tile.titleMaxLength)
                color: tile.selected ? Theme.primary : Theme.text
            }
            MongolText {
                objectName: "tileSubtitle"
                Accessible.ignored: true
                visible: tile.subtitle.length > 0
                text: tile.subtitle
                maxLines: 1
                height: Math.min(naturalHeight, tile.titleMaxLength)
                color: tile.selected ? Theme.primary : tile.subtitleColor
                font.pixelSize: 12
            }
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: tile.trailing
            active: tile.trailing !== null
        }
    }
}
