import QtQuick
import Varuno

// One song of a catalogue list: cover, name and singer standing upright; the current song
// is in the primary colour and has no menu; the menu plays the song now or next, and
// deletes it where the list allows. The colour alone marks the current song: every other
// row is drawn plainly, name and singer alike.
MongolListTile {
    id: row
    required property var record
    property bool showImage: true
    property bool showSinger: true
    property bool canDelete: false
    // False where rows are never highlighted and always keep their menu.
    property bool followsPlaying: true
    readonly property bool playing: followsPlaying && record.id === PlayService.currentSongId
    signal tapped()
    signal deleteRequested()

    objectName: "songItem_" + record.id
    // Out of reach only downloaded songs play; the rest are drawn faded.
    readonly property bool unplayable: Connectivity.offline && !DownloadService.isDownload(record.id)
    opacity: unplayable ? 0.4 : 1
    title: record.name
    subtitle: showSinger ? record.sn : ""
    selected: playing
    tinted: false
    subtitleColor: Theme.text
    titleMaxLength: 220
    leading: showImage ? cover : null
    trailing: playing ? null : menuButton
    onClicked: row.tapped()

    Component {
        id: cover
        TesmarImage {
            width: 50
            height: 50
            cornerRadius: 8
            source: row.record.photosText
        }
    }
    Component {
        id: menuButton
        RowMenuButton {
            objectName: "songMenuButton"
            menuName: "songMenu"
            entries: SongActions.menuEntries(row.canDelete)
            onTriggered: key => {
                if (!SongActions.trigger(key, row.record) && key === "delete")
                    row.deleteRequested()
            }
        }
    }
}
