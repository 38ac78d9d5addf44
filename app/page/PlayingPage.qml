import QtQuick
import QtQuick.Controls
import Varuno

// The now-playing page over the whole window: it slides up from below once drawn and slides
// down again before it goes. The playing bar stays at the bottom, its cover closing the page.
Item {
    id: page
    objectName: "playingPage"
    readonly property var controller: Playing.controller()
    readonly property bool shownIn: controller ? controller.visible : false
    readonly property var song: PlayService.currentSong
    readonly property string songId: PlayService.currentSongId

    // Clicks fall through nowhere while the page is up.
    MouseArea {
        anchors.fill: parent
        enabled: page.shownIn
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: contentArea
        anchors.top: parent.top
        anchors.bottom: bar.top
        width: parent.width
        clip: true

        Rectangle {
            id: content
            objectName: "playingContent"
            width: contentArea.width
            height: contentArea.height
            color: Theme.pageBackground
            y: page.shownIn ? 0 : 1000
            Behavior on y {
                NumberAnimation {
                    duration: 500
                    easing.type: Easing.OutCubic
                    onRunningChanged: {
                        if (!running && page.controller && !page.controller.visible)
                            Playing.pageClosed()
                    }
                }
            }

            TitleDragArea {
                visible: WindowControls.isDesktop
                anchors.top: parent.top
                width: parent.width
                height: 30
            }
            WindowButtons {
                visible: WindowControls.isDesktop
                anchors.top: parent.top
                anchors.right: parent.right
            }
            IconButton {
                id: closeButton
                objectName: "playingClose"
                x: WindowControls.isMac ? 70 : 8
                y: 8
                glyph: Icons.lnr("E8DB")
                rotation: 90
                // The chevron draws narrower than its em: at this size its ink matches the
                // window buttons' beside it.
                size: 24
                color: Theme.hint
                onClicked: if (page.controller) page.controller.visible = false
            }

            Row {
                anchors.centerIn: parent
                spacing: 40
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 20
                    Disc {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: page.song ? page.song.photosText : ""
                    }
                    Row {
                        spacing: 30
                        CircleIconButton {
                            objectName: "playingLike"
                            tooltip: Strings.text("like")
                            icon: PlayService.liked ? Icons.favorite : Icons.lnr("E87A")
                            iconSize: PlayService.liked ? 24 : 20
                            iconColor: PlayService.liked ? Theme.error : Theme.text
                            onClicked: PlayService.toggleLikeNow()
                        }
                        CircleIconButton {
                            id: addButton
                            objectName: "playingAddAlbum"
                            tooltip: Strings.text("favorite_2_album")
                            icon: Icons.lnr("E890")
                            onClicked: {
                                if (UserUtil.isLogin)
                                    albumPopup.open()
                                else
                                    page.controller.signInFirst()
                            }
                            Popup {
                                id: albumPopup
                                objectName: "playingAlbumPopup"
                                // Above the button: below it there is no room at the window's
                                // first size. The margins keep it inside the window whatever the size.
                                y: -height - 4
                                margins: 8
                                width: 300
                                height: 300
                                padding: 8
                                background: Rectangle {
                                    color: Theme.background
                                    radius: 4
                                    border.width: 1
                                    border.color: Theme.divider
                                }
                                contentItem: Loader {
                                    active: albumPopup.opened
                                    sourceComponent: AddAlbum {
                                        onSelected: albumId => {
                                            albumPopup.close()
                                            page.controller.addAlbumNow(albumId, page.songId)
                                        }
                                    }
                                }
                            }
                        }
                        CircleIconButton {
                            id: downloadButton
                            objectName: "playingDownload"
                            readonly property bool downloading: page.songId.length > 0
                                                                 && DownloadService.downloadingId === page.songId
                            readonly property bool downloaded: PlayService.currentDownloaded
                            tooltip: Strings.text("will_download")
                            icon: Icons.lnr("E8CC")
                            busy: downloading
                            badge: downloaded ? FrameIcons.checkCircle : ""
                            enabled: !downloading
                            onClicked: page.controller.downloadNow(page.songId)
                        }
                        CircleIconButton {
                            objectName: "playingShare"
                            tooltip: Strings.text("share")
                            icon: Icons.lnr("E8CF")
                            onClicked: ShareDialog.open(page.songId)
                        }
                    }
                }
                // What is playing, read down beside the disc: the name, then the singer.
                Row {
                    objectName: "playingTitles"
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    readonly property real lineHeight: Math.min(300, contentArea.height - 80)
                    MongolText {
                        objectName: "playingSongName"
                        text: page.song ? page.song.name : ""
                        height: Math.min(naturalHeight, parent.lineHeight)
                        maxLines: 2
                        elide: true
                        font.pixelSize: 20
                        color: Theme.text
                    }
                    MongolText {
                        objectName: "playingSinger"
                        text: page.song ? page.song.sn : ""
                        height: Math.min(naturalHeight, parent.lineHeight)
                        maxLines: 1
                        elide: true
                        font.pixelSize: 15
                        color: Theme.hint
                    }
                }
                Item {
                    width: 400
                    height: Math.min(300, contentArea.height - 80)
                    anchors.verticalCenter: parent.verticalCenter
                    LrcView {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: parent.height
                        controller: page.controller
                    }
                }
            }
        }
    }
    PlayingBar {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#BDBDBD"
        visible: page.shownIn
    }

    // Slides in once the first frame with the page has been drawn.
    Connections {
        target: page.Window.window
        enabled: page.controller !== null && !page.controller.visible && !page.started
        function onFrameSwapped() {
            page.started = true
            page.controller.visible = true
        }
    }
    property bool started: false

    component Disc: Item {
        property alias source: cover.source
        width: 220
        height: 220
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "#1E1E1E"
        }
        Repeater {
            model: 6
            Rectangle {
                required property int index
                anchors.centerIn: parent
                width: 200 - index * 12
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.07)
            }
        }
        TesmarImage {
            id: cover
            objectName: "playingDiscCover"
            anchors.centerIn: parent
            width: 126
            height: 126
            cornerRadius: 63
        }
    }
}
