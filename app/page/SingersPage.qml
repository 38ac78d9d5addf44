import QtQuick
import Varuno

// The letter board beside the singers whose names start with the chosen letter; the server
// filters, the board's all-letters button lists everyone again. A click opens the singer.
ListPage {
    id: page
    objectName: "singersPage"
    listName: "singerList"
    modelName: "singers"
    spacing: 4
    reuseItems: false
    leftInset: rule.x + 1
    delegate: SingerTile {
        required property int index
        height: ListView.view.height
        onClicked: page.controller.open(index)
    }

    MongolLetterBoard {
        id: board
        objectName: "letterBoard"
        x: 8
        y: 8
        height: parent.height - 16
        onLetter: key => page.controller.loadLetter(key)
    }
    Rectangle {
        id: rule
        x: board.x + board.width + 8
        y: 8
        width: 1
        height: parent.height - 16
        color: Theme.divider
    }
}
