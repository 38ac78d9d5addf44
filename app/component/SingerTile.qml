import QtQuick
import Varuno

// A singer in a list: the portrait, the name, and the description or the caption "singer".
MongolListTile {
    id: tile
    required property var record
    objectName: "singerRow_" + record.id
    title: record.name
    subtitle: record.resumeText.length > 0 ? record.resumeText : Strings.text("singer")
    titleMaxLength: 260
    leading: portrait
    Component {
        id: portrait
        TesmarImage {
            width: 50
            height: 50
            cornerRadius: 8
            source: tile.record.photos
        }
    }
}
