import QtQuick
import Varuno

// The album's header: the 200 x 200 cover, and below it the description beside the
// favourite button with its count.
Item {
    id: header
    objectName: "albumHeader"
    property var album
    signal favoriteClicked()

    readonly property bool marked: album ? album.marked : false
    implicitWidth: Math.max(cover.width, details.implicitWidth) + 16

    width: implicitWidth
    Column {
        x: 8
        spacing: 10
        TesmarImage {
            id: cover
            objectName: "albumCover"
            width: 200
            height: 200
            cornerRadius: 8
            source: header.album ? header.album.photos : ""
        }
        Row {
            id: details
            spacing: 16
            leftPadding: 16
            MongolText {
                objectName: "albumResume"
                text: header.album ? header.album.resumeText : ""
                height: Math.max(40, header.height - 200 - 30)
                maxLines: 3
                elide: true
                font.pixelSize: 16
                color: Theme.text
            }
            Rectangle {
                id: favorite
                objectName: "albumFavorite"
                width: 40
                height: favoriteColumn.implicitHeight + 16
                radius: 4
                border.width: 1
                border.color: Theme.primary
                color: area.pressed ? Qt.rgba(0, 0.65, 0.64, 0.12) : "transparent"
                Column {
                    id: favoriteColumn
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    spacing: 5
                    Text {
                        objectName: "albumFavoriteIcon"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: header.marked ? Icons.favoriteMarked : Icons.favoriteUnmarked
                        font.family: Icons.family
                        Accessible.ignored: true
                        font.pixelSize: 20
                        color: Theme.primary
                    }
                    MongolText {
                        objectName: "albumFavoriteText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Strings.text(header.marked ? "did_favorite" : "favorite")
                              + " (" + (header.album ? header.album.fnum : "") + ")"
                        height: Math.min(naturalHeight, 180)
                        maxLines: 1
                        color: Theme.primary
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: header.favoriteClicked()
                }
            }
        }
    }
}
