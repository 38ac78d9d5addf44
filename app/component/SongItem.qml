import QtQuick
import Varuno

// One song of a catalogue list: cover, name and singer standing upright; the current song
// is in the primary colour and has no menu; the menu plays the song now or next, and
// deletes it where the list allows.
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
    title: record.name
    subtitle: showSinger ? record.sn : ""
    selected: playing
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
        IconButton {
            objectName: "songMenuButton"
            glyph: Icons.more
            size: 18
            color: Theme.hint
            tooltip: Strings.text("more")
            onClicked: menu.open()
            MongolPopupMenu {
                id: menu
                objectName: "songMenu"
                y: parent.height
                entries: {
                    const e = [{ text: Strings.text("listen"), key: "listen" },
                               { text: Strings.text("listen_next"), key: "listen_next" },
                               { text: Strings.text("copy"), key: "copy" }]
                    if (row.canDelete)
                        e.push({ text: Strings.text("delete"), key: "delete" })
                    return e
                }
                onTriggered: key => {
                    if (key === "listen")
                        PlayService.playSong(row.record)
                    else if (key === "listen_next")
                        PlayService.insertSong(row.record)
                    else if (key === "copy")
                        Menksoft.copy(row.record.name)
                    else if (key === "delete")
                        row.deleteRequested()
                }
            }
        }
    }
}
