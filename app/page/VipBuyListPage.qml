import QtQuick
import Varuno

// The user's membership purchases, the one in force in the primary colour; a click opens
// the package's songs.
ListPage {
    id: page
    objectName: "vipBuyListPage"
    listName: "vipRecords"
    modelName: "records"
    spacing: 4
    reuseItems: false
    delegate: MongolListTile {
        id: tile
        required property int index
        required property var record
        objectName: "vipRecord_" + record.id
        height: ListView.view.height
        title: record.name
        selected: record.current
        onClicked: page.controller.open(tile.index)
    }
}
