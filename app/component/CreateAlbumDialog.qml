import QtQuick
import QtQuick.Controls
import Varuno

// Asks for a new personal album's name: a 300 x 400 card with the caption, a vertical
// Mongolian field and "create". Enter does what "create" does; a blank name does nothing;
// a click beside the card or Escape dismisses it.
Item {
    id: host
    objectName: "createAlbumDialog"
    visible: AlbumDialogs.createShown

    // Reaches here from the field only when the input method has no word under way: the
    // first Escape puts the composition away, the next closes the dialog.
    Keys.onEscapePressed: AlbumDialogs.dismissCreate()
    onVisibleChanged: {
        if (visible) {
            field.text = ""
            field.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: AlbumDialogs.dismissCreate()
        }
    }
    Rectangle {
        id: card
        objectName: "createAlbumCard"
        anchors.centerIn: parent
        width: 300
        height: 400
        radius: 8
        color: Theme.surface
        MouseArea { anchors.fill: parent }
        Row {
            anchors.centerIn: parent
            spacing: 40
            MongolText {
                text: Strings.text("create_new_album")
                height: Math.min(naturalHeight, 340)
                font.pixelSize: 16
                color: Theme.text
            }
            ImeInput {
                width: 44
                height: 340
                hintAvoid: card
                TextField {
                    id: field
                    objectName: "createAlbumField"
                    anchors.centerIn: parent
                    width: 340
                    height: 44
                    rotation: 90
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    verticalAlignment: TextInput.AlignTop
                    background: Rectangle {
                        radius: 4
                        border.width: 1
                        border.color: field.activeFocus ? Theme.primary : Theme.divider
                        color: "transparent"
                    }
                    onAccepted: AlbumDialogs.submitCreate(text)
                }
            }
            MongolButton {
                objectName: "createAlbumButton"
                text: Strings.text("create")
                kind: "filled"
                onClicked: AlbumDialogs.submitCreate(field.text)
            }
        }
    }
}
