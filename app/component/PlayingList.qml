import QtQuick
import Varuno

// The queue panel: the queue in display order, after a button that empties it (asked first).
// The current song is highlighted and left alone; any other can be played or removed.
Item {
    id: panel
    objectName: "playingList"

    IconButton {
        id: clearButton
        objectName: "queueClear"
        x: 4
        y: 8
        visible: list.count > 0
        glyph: Icons.deleteIcon
        size: 18
        color: Theme.hint
        tooltip: Strings.text("clear_queue")
        onClicked: PlayService.clearQueueAsked()
    }

    ListView {
        id: list
        objectName: "playingQueueRows"
        anchors.fill: parent
        anchors.leftMargin: clearButton.x + clearButton.width + 4
        orientation: ListView.Horizontal
        clip: true
        model: PlayService.queue

        delegate: MongolListTile {
            id: row
            required property var record
            readonly property bool current: record.id === PlayService.currentSongId
            objectName: "queueRow_" + record.id
            // Out of reach only downloaded songs play; the queue passes over the rest.
            opacity: Connectivity.offline && !DownloadService.isDownload(record.id) ? 0.4 : 1
            height: ListView.view.height
            title: record.name
            subtitle: record.sn
            selected: current
            titleMaxLength: 200
            trailing: current ? null : menuButton
            onClicked: {
                if (!current)
                    PlayService.playSong(record)
            }
            Component {
                id: menuButton
                IconButton {
                    objectName: "queueMenuButton"
                    glyph: Icons.more
                    size: 18
                    color: Theme.hint
                    tooltip: Strings.text("more")
                    onClicked: menu.open()
                    MongolPopupMenu {
                        id: menu
                        y: parent.height
                        entries: [
                            { text: Strings.text("listen"), key: "listen" },
                            { text: Strings.text("delete"), key: "delete" }
                        ]
                        onTriggered: key => {
                            if (key === "listen")
                                PlayService.playSong(row.record)
                            else if (key === "delete")
                                PlayService.deleteSongId(row.record.id)
                        }
                    }
                }
            }
        }
    }

    MouseWheelHorizontalDispatcher {
        target: list
    }
}
