import QtQuick
import QtQuick.Window
import Varuno

// The navigation rail: the logo, the four destinations, and the current song at the bottom.
// It scrolls when the window is too short for it.
Rectangle {
    id: rail
    objectName: "rail"
    // The highlighted destination, -1 for none.
    property int selected: -1
    signal tabClicked(int position)

    width: 72
    color: Theme.surface

    readonly property var destinations: [
        { key: "home", glyph: Icons.lnr("E867") },
        { key: "search", glyph: Icons.lnr("E8D6") },
        { key: "did_download", glyph: Icons.lnr("E8CC") },
        { key: "me", glyph: Icons.lnr("E891") }
    ]

    Flickable {
        id: flick
        objectName: "railFlickable"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, top.y + top.height + 24 + song.height + 16)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: top
            y: 30
            width: rail.width
            spacing: 16
            // The program's own picture: the server-picture item loads web addresses only.
            // Out of reach, the notice takes its place, so the rail needs no more room.
            Image {
                objectName: "railLogo"
                visible: !Connectivity.offline
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                source: "qrc:/images/logo.png"
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                smooth: true
            }
            // Out of reach: screens show what they last had; a click tries again at once.
            Rectangle {
                objectName: "offlineNotice"
                visible: Connectivity.offline
                anchors.horizontalCenter: parent.horizontalCenter
                width: 30
                height: offlineText.height + 14
                radius: 15
                color: Theme.error
                Accessible.role: Accessible.StaticText
                Accessible.name: Menksoft.toUnicode(offlineText.text)
                MongolText {
                    id: offlineText
                    anchors.centerIn: parent
                    text: Strings.text("offline")
                    height: Math.min(naturalHeight, 120)
                    font.pixelSize: 12
                    color: Theme.textOnError
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Connectivity.tryNow()
                }
            }
            Column {
                width: parent.width
                spacing: 4
                Repeater {
                    model: rail.destinations
                    delegate: RailDestination {
                        required property var modelData
                        required property int index
                        objectName: "railDestination_" + index
                        width: rail.width
                        glyph: modelData.glyph
                        tooltip: Strings.text(modelData.key)
                        selected: rail.selected === index
                        avatar: index === 3 ? UserUtil.cover : ""
                        onClicked: rail.tabClicked(index)
                    }
                }
            }
        }
        Column {
            id: song
            objectName: "railSong"
            y: flick.contentHeight - height - 16
            width: rail.width
            spacing: 8
            TesmarImage {
                objectName: "railCover"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                cornerRadius: 8
                source: PlayService.currentSong.photosText
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Playing.show()
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2
                MongolText {
                    objectName: "railSongName"
                    text: PlayService.currentSong.name
                    maxLines: 1
                    height: Math.min(naturalHeight, 150)
                    color: Theme.text
                    CopyArea { text: parent.text }
                }
                MongolText {
                    objectName: "railSingerName"
                    text: PlayService.currentSong.sn
                    maxLines: 1
                    height: Math.min(naturalHeight, 150)
                    font.pixelSize: 12
                    color: Theme.hint
                    CopyArea { text: parent.text }
                }
            }
        }
    }
}
