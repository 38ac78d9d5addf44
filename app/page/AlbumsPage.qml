import QtQuick
import Varuno

// The albums of one album group, side by side; a click opens the album.
ListPage {
    id: page
    objectName: "albumsPage"
    listName: "albumList"
    modelName: "albums"
    spacing: 4
    reuseItems: false
    delegate: MongolListTile {
        id: tile
        required property int index
        required property var record
        objectName: "albumRow_" + record.id
        height: ListView.view.height
        title: record.nameText
        subtitle: record.resumeText
        titleMaxLength: 260
        leading: cover
        onClicked: page.controller.open(tile.index)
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
