import QtQuick
import Varuno

// A band of album or singer tiles: the header, then tiles a quarter of the remaining width
// wide, wrapped into lines, each a square picture with two vertical lines of text beside it.
Item {
    id: band
    objectName: "homeTileBand"
    property string title
    property bool hasMore: false
    property var items
    signal moreClicked()
    signal itemClicked(int index)

    readonly property real tileWidth: Math.floor(flow.width / 4)
    readonly property real tileHeight: Math.max(0, tileWidth - 50)
    implicitHeight: 50 + Math.max(flow.implicitHeight, header.implicitHeight)

    ModuleHeader {
        id: header
        y: 50
        title: band.title
        hasMore: band.hasMore
        maxHeight: Math.max(band.tileHeight, 120)
        onClicked: band.moreClicked()
    }
    Flow {
        id: flow
        anchors.left: header.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        y: 50
        Repeater {
            model: band.items
            delegate: Item {
                id: tile
                required property int index
                required property string photos
                required property string text
                objectName: "homeTile"
                Accessible.role: Accessible.ListItem
                Accessible.name: Menksoft.toUnicode(tile.text)
                Accessible.onPressAction: band.itemClicked(tile.index)
                width: band.tileWidth
                height: band.tileHeight + 10
                Row {
                    spacing: 5
                    TesmarImage {
                        width: band.tileHeight
                        height: band.tileHeight
                        cornerRadius: 8
                        source: tile.photos
                    }
                    MongolText {
                        y: 5
                        text: tile.text
                        maxLines: 2
                        elide: true
                        height: Math.max(20, band.tileHeight - 10)
                        color: Theme.text
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: band.itemClicked(tile.index)
                }
            }
        }
    }
}
