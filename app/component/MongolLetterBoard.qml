import QtQuick
import Varuno

// 27 letters and an all-letters button in four columns of seven. A press on any button but
// the selected one selects it and reports its Latin key through `letter` (handler onLetter).
Item {
    id: board
    signal letter(string key)

    // Caption (Menksoft) and the service's letter key, in board order, column by column.
    readonly property var chars: [
        ["\uE264", "a"], ["\uE270", "e"], ["\uE279", "i"], ["\uE28B", "c"],
        ["\uE283", "v"], ["\uE293", "o"], ["\uE2A0", "u"],
        ["\uE2B1\uE268", "n"], ["\uE2C1\uE26B", "b"], ["\uE2C8\uE26B", "p"], ["\uE2CE\uE268", "h"],
        ["\uE2E1\uE268", "g"], ["\uE2F1\uE268", "m"], ["\uE2F7\uE268", "l"],
        ["\uE2FD\uE268", "s"], ["\uE303\uE268", "x"], ["\uE308\uE268", "t"], ["\uE310\uE268", "d"],
        ["\uE315\uE268", "q"], ["\uE318\uE268", "j"], ["\uE31E\uE268", "y"],
        ["\uE322\uE268", "r"], ["\uE329\uE268", "w"], ["\uE32D\uE26B", "f"], ["\uE333\uE26B", "k"],
        ["\uE342\uE268", "z"], ["\uE33F\uE268", "z"],
        ["\uE2C2\uE2AA\uE2ED\uE2AC\uE313\uE273", ""]
    ]
    readonly property int columns: 4
    readonly property int rows: 7
    property string selected: chars[chars.length - 1][0]

    function keyOf(caption) {
        for (let i = 0; i < chars.length; ++i) {
            if (chars[i][0] === caption)
                return chars[i][1]
        }
        return ""
    }
    function press(caption) {
        if (caption === selected)
            return
        selected = caption
        letter(keyOf(caption))
    }

    implicitWidth: grid.implicitWidth
    implicitHeight: rows * 64

    Row {
        id: grid
        height: board.height
        spacing: 4
        Repeater {
            model: board.columns
            delegate: Item {
                id: column
                required property int index
                readonly property real slot: height / board.rows
                width: 40
                height: grid.height
                Repeater {
                    model: board.rows
                    delegate: MongolButton {
                        required property int index
                        readonly property int row: column.index * board.rows + index
                        readonly property string caption: board.chars[row][0]
                        objectName: "letter_" + (row + 1)
                        text: caption
                        kind: caption === board.selected ? "filled" : "outlined"
                        width: column.width
                        height: Math.min(implicitHeight, column.slot - 4)
                        // Spread over the column: each button centred in its seventh.
                        y: index * column.slot + (column.slot - height) / 2
                        onClicked: board.press(caption)
                    }
                }
            }
        }
    }
}
