import QtQuick
import Varuno

// A band of song cards: the header, then 90 x 300 cards that scroll sideways and can be
// dragged with the mouse.
Item {
    id: band
    objectName: "homeCardBand"
    property string title
    property bool hasMore: false
    property var items
    // Where the cards stood sideways when the band was last shown.
    property real place: 0
    signal placeMoved(real x)
    signal moreClicked()
    signal itemClicked(int index)

    implicitHeight: 50 + 300

    ModuleHeader {
        id: header
        y: 50
        title: band.title
        hasMore: band.hasMore
        maxHeight: 300
        onClicked: band.moreClicked()
    }
    ListView {
        id: cards
        objectName: "homeCards"
        anchors.left: header.right
        anchors.right: parent.right
        y: 50
        height: 300
        orientation: ListView.Horizontal
        clip: true
        spacing: 10
        rightMargin: 10
        boundsBehavior: Flickable.StopAtBounds
        model: band.items
        // Set once the earlier place is back; the view puts itself at its start when it is
        // complete, and the cards' width is known only once laid out.
        property bool placed: band.place <= 0
        property bool complete: false
        function placeAgain() {
            const end = contentWidth - width
            if (placed || !complete || count === 0 || width <= 0 || end <= 0)
                return
            contentX = originX + Math.min(band.place, end)
            placed = true
        }
        onContentWidthChanged: placeAgain()
        onWidthChanged: placeAgain()
        Component.onCompleted: {
            complete = true
            placeAgain()
        }
        onContentXChanged: if (placed) band.placeMoved(contentX - originX)
        delegate: Rectangle {
            id: card
            required property int index
            required property string photos
            required property string text
            required property string msg
            objectName: "homeCard"
            Accessible.role: Accessible.ListItem
            Accessible.name: Menksoft.toUnicode(card.msg.length > 0 ? card.text + ", " + card.msg : card.text)
            Accessible.onPressAction: band.itemClicked(card.index)
            width: 90
            height: 300
            color: Theme.surface
            radius: 4
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 5
                spacing: 5
                TesmarImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 70
                    height: 70
                    cornerRadius: 8
                    source: card.photos
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    MongolText {
                        text: card.text
                        maxLines: 1
                        elide: true
                        height: 300 - 5 - 70 - 5 - 10
                        color: Theme.text
                    }
                    MongolText {
                        text: card.msg
                        maxLines: 1
                        elide: true
                        height: 300 - 5 - 70 - 5 - 10
                        color: Theme.hint
                        font.pixelSize: 12
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: band.itemClicked(card.index)
            }
        }
    }
    MouseWheelHorizontalDispatcher {
        target: cards
    }
}
