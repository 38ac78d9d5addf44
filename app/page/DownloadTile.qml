import QtQuick
import Varuno

// One downloaded song: cover, name and singer, its state above its menu. A click makes the
// downloads the queue and plays this song.
MongolListTile {
    id: tile
    required property var modelData
    readonly property bool current: modelData.id === PlayService.currentSongId
    objectName: "downloadRow_" + modelData.id

    title: modelData.name
    subtitle: modelData.singer
    selected: current
    titleMaxLength: 220
    leading: cover
    trailing: stateAndMenu
    onClicked: DownloadActions.playAll(modelData.id)

    Component {
        id: cover
        TesmarImage {
            width: 50
            height: 50
            cornerRadius: 8
            source: tile.modelData.cover
        }
    }
    Component {
        id: stateAndMenu
        Column {
            spacing: 4
            DownloadStateIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                downloadState: tile.modelData.state
            }
            IconButton {
                objectName: "downloadMenuButton"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: Icons.more
                size: 18
                color: Theme.hint
                tooltip: Strings.text("more")
                onClicked: menu.open()
                MongolPopupMenu {
                    id: menu
                    objectName: "downloadMenu"
                    y: parent.height
                    entries: DownloadActions.menuEntries(tile.modelData.state, tile.current)
                    onTriggered: key => DownloadActions.trigger(key, tile.modelData.id)
                }
            }
        }
    }
}
