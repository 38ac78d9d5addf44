import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varuno

// The playback controls along the bottom: transport, cover, time with the seek bar, volume,
// play mode and the queue. It takes no room when the window is not wider than tall.
Rectangle {
    id: bar
    objectName: "playingBar"
    readonly property bool shown: Window.width > Window.height
    function modeGlyph(mode) {
        switch (mode) {
        case PlayMode.Single: return Icons.repeatOne
        case PlayMode.Random: return Icons.shuffle
        default: return Icons.repeatAll
        }
    }

    height: shown ? 60 : 0
    visible: shown
    color: Theme.surface

    // Raised: a soft shadow above the strip.
    Rectangle {
        anchors.bottom: parent.top
        width: parent.width
        height: 4
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.08) }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Item { Layout.preferredWidth: 20 }
        IconButton {
            objectName: "previousButton"
            accessibleName: Menksoft.controlName("previous")
            glyph: Icons.skipPrevious
            size: 28
            padding: 2
            color: Theme.primary
            onClicked: PlayService.playPrevious()
        }
        Item { Layout.preferredWidth: 8 }
        IconButton {
            objectName: "playPauseButton"
            accessibleName: Menksoft.controlName(PlayService.playing ? "pause" : "play")
            glyph: PlayService.playing ? FrameIcons.pauseCircle : FrameIcons.playCircle
            size: 50
            padding: 0
            color: Theme.primary
            onClicked: PlayService.playOrPause()
        }
        Item { Layout.preferredWidth: 8 }
        IconButton {
            objectName: "nextButton"
            accessibleName: Menksoft.controlName("next")
            glyph: Icons.skipNext
            size: 28
            padding: 2
            color: Theme.primary
            onClicked: PlayService.playNext()
        }
        Item { Layout.preferredWidth: 20 }
        PlayingCover {
            objectName: "playingCover"
            source: PlayService.currentSong.photosText
            pageShowing: Playing.playingShowing
        }
        SeekArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        IconButton {
            id: volumeButton
            objectName: "volumeButton"
            accessibleName: Menksoft.controlName("volume")
            glyph: PlayService.volume > 0 ? FrameIcons.volumeUp : FrameIcons.volumeOff
            size: 16
            color: Theme.hint
            onClicked: volumePopup.open()
            Popup {
                id: volumePopup
                objectName: "volumePopup"
                focus: true
                width: 40
                height: 150
                x: (volumeButton.width - width) / 2
                // Above the bar, not over it.
                y: -volumeButton.y - height - 4
                padding: 0
                background: Rectangle { color: "white"; radius: 4; border.color: Theme.divider }
                ThemedSlider {
                    objectName: "volumeSlider"
                    Accessible.name: Menksoft.controlName("volume")
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: Qt.Vertical
                    from: 0
                    to: 1
                    value: PlayService.volume
                    // One wheel notch: five per cent; the slider keeps it within 0..1.
                    wheelEnabled: true
                    stepSize: 0.05
                    onMoved: PlayService.volume = value
                }
            }
        }
        Item { Layout.preferredWidth: 10 }
        IconButton {
            objectName: "modeButton"
            accessibleName: Menksoft.controlName("play_mode")
            glyph: bar.modeGlyph(PlayService.playMode)
            size: 16
            color: Theme.hint
            onClicked: PlayService.changeMode()
        }
        Item { Layout.preferredWidth: 10 }
        IconButton {
            id: queueButton
            objectName: "queueButton"
            accessibleName: Menksoft.controlName("queue")
            glyph: FrameIcons.queueChart
            size: 16
            color: Theme.hint
            onClicked: queuePopup.open()
            Popup {
                id: queuePopup
                objectName: "queuePopup"
                focus: true
                width: 600
                height: 300
                // Kept inside the window: the button sits near the right edge.
                x: queueButton.width - width
                y: -queueButton.y - height - 4
                padding: 0
                background: Rectangle { color: "white"; radius: 4; border.color: Theme.divider }
                // The list lives only while the panel is open.
                Loader {
                    anchors.fill: parent
                    active: queuePopup.visible
                    sourceComponent: PlayingList {}
                }
            }
        }
        Item { Layout.preferredWidth: 20 }
    }
}
