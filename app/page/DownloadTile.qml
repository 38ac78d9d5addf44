import QtQuick
import Varuno

// One downloaded song: cover, name and singer, its state above its menu. A click makes the
// downloads the queue and plays this song.
MongolListTile {
    id: tile
    required property var record
    required property double progress
    readonly property bool current: record.id === PlayService.currentSongId
    objectName: "downloadRow_" + record.id

    title: record.name
    subtitle: record.singer
    selected: current
    titleMaxLength: 220
    leading: cover
    trailing: stateAndMenu
    onClicked: DownloadActions.playAll(record.id)

    Component {
        id: cover
        TesmarImage {
            width: 50
            height: 50
            cornerRadius: 8
            source: tile.record.cover
        }
    }
    Component {
        id: stateAndMenu
        Column {
            spacing: 4
            DownloadStateIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                downloadState: tile.record.state
                progress: tile.progress
            }
            RowMenuButton {
                objectName: "downloadMenuButton"
                anchors.horizontalCenter: parent.horizontalCenter
                menuName: "downloadMenu"
                entries: DownloadActions.menuEntries(tile.record.state, tile.current)
                onTriggered: key => DownloadActions.trigger(key, tile.record.id)
            }
        }
    }
}
