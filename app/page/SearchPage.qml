import QtQuick
import QtQuick.Controls
import Varuno

// The search tab: the vertical query field typed through the input method with the search
// button below it, and the results beside them. Enter or the button searches; the query,
// the results and the collapse flags stay with the tab's controller.
Item {
    id: page
    property string instanceId
    property string route
    readonly property int tab: VarunoTab.Search
    property var controller
    objectName: "searchPage"

    Column {
        id: queryColumn
        x: 8
        y: 8
        spacing: 10
        ImeInput {
            id: input
            hintAvoid: queryColumn
            width: 44
            height: page.height - 16 - 10 - searchButton.height
            TextField {
                id: field
                objectName: "searchField"
                anchors.centerIn: parent
                width: input.height
                height: 44
                rotation: 90
                font.family: Theme.fontFamily
                font.pixelSize: 16
                verticalAlignment: TextInput.AlignTop
                maximumLength: page.controller ? page.controller.maxQueryLength : 32767
                placeholderText: Strings.text("search_hint")
                // The field is the query's source; back on the tab it starts from the kept one.
                Component.onCompleted: text = page.controller ? page.controller.query : ""
                onTextChanged: if (page.controller) page.controller.query = text
                selectByMouse: true
                background: Rectangle {
                    radius: 4
                    border.width: 1
                    border.color: field.activeFocus ? Theme.primary : Theme.divider
                    color: "transparent"
                }
                onAccepted: page.controller.searchNow()
            }
        }
        Rectangle {
            id: searchButton
            objectName: "searchButton"
            width: 50
            height: 40
            x: (input.width - width) / 2
            radius: 4
            color: buttonArea.pressed ? Qt.darker(Theme.primary, 1.15) : Theme.primary
            Text {
                anchors.centerIn: parent
                text: Icons.lnr("E8D6")
                font.family: Icons.family
                Accessible.ignored: true
                font.pixelSize: 22
                color: Theme.textOnPrimary
            }
            MouseArea {
                id: buttonArea
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: page.controller.searchNow()
            }
        }
    }
    // Typing can start as soon as the tab shows.
    StackView.onActivated: field.forceActiveFocus()
    Connections {
        target: DesktopKeys
        function onSearchAsked() { field.forceActiveFocus() }
    }

    LoadStateView {
        x: queryColumn.x + Math.max(input.width, searchButton.width) + 8
        width: parent.width - x
        height: parent.height
        controller: page.controller
        builder: Component {
            SearchResults {
                controller: page.controller
            }
        }
    }
}
