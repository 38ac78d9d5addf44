import QtQuick
import Varuno

// The picker of the user's own albums: a create tile first, then each album; a choice
// reports the album's id, or an empty id for a new album. Without albums the create tile
// stands beside the caption "empty_album".
Item {
    id: picker
    objectName: "addAlbum"
    signal selected(string albumId)
    readonly property var controller: AlbumDialogs.pickerController()

    implicitWidth: 400
    implicitHeight: 150

    Component {
        id: createTile
        MongolListTile {
            objectName: "addAlbumCreate"
            title: Strings.text("create_new_album")
            // The caption is short and stands whole in the picker's height.
            titleMaxLength: Math.max(80, height - 80)
            leading: plus
            onClicked: picker.selected("")
            Component {
                id: plus
                Rectangle {
                    width: 50
                    height: 50
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.06)
                    Rectangle { anchors.centerIn: parent; width: 10; height: 2; color: Theme.hint }
                    Rectangle { anchors.centerIn: parent; width: 2; height: 10; color: Theme.hint }
                }
            }
        }
    }

    LoadStateView {
        anchors.fill: parent
        controller: picker.controller
        // Without albums the create tile still shows, or a first album could never be made.
        emptyView: Component {
            Row {
                objectName: "addAlbumEmpty"
                spacing: 16
                Loader {
                    height: parent.height
                    sourceComponent: createTile
                }
                MongolText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Strings.text("empty_album")
                    height: Math.min(naturalHeight, 150)
                    color: Theme.hint
                }
            }
        }
        builder: Component {
            Item {
                property var value
                ListView {
                    id: list
                    objectName: "addAlbumList"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 4
                    model: picker.controller ? picker.controller.albums : null
                    header: Loader {
                        height: ListView.view.height
                        sourceComponent: createTile
                    }
                    delegate: MongolListTile {
                        id: tile
                        required property var record
                        objectName: "addAlbum_" + record.id
                        height: ListView.view.height
                        title: record.nameText
                        titleMaxLength: 80
                        leading: cover
                        onClicked: picker.selected(tile.record.id)
                        Component {
                            id: cover
                            TesmarImage {
                                width: 50
                                height: 50
                                cornerRadius: 8
                                source: tile.record.photos
                            }
                        }
                    }
                }
                MouseWheelHorizontalDispatcher {
                    target: list
                }
            }
        }
    }
}
