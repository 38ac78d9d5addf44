pragma Singleton
import QtQuick

// The one light theme of the program.
QtObject {
    readonly property color primary: "#00A6A3"
    readonly property color textOnPrimary: "white"
    readonly property color secondary: "#FFEB3B"
    readonly property color textOnSecondary: "white"
    readonly property color error: "#FF5252"
    readonly property color textOnError: "white"
    readonly property color background: "white"
    readonly property color textOnBackground: "black"
    readonly property color surface: "#FAFAFA"
    readonly property color textOnSurface: "black"
    readonly property color pageBackground: "white"
    readonly property color appBarBackground: "#FAFAFA"
    readonly property color appBarForeground: "black"
    readonly property color text: "black"
    readonly property color hint: Qt.rgba(0, 0, 0, 0.6)
    readonly property color divider: Qt.rgba(0, 0, 0, 0.12)
    readonly property string fontFamily: "OnonSans"
    readonly property string titleFontFamily: "MenkQagan"
    // Times, the title and other Latin text.
    readonly property string latinFontFamily: "Varuno Sans"
    readonly property int fontSize: 14
    readonly property int titleFontSize: 22
    readonly property real sliderThumbRadius: 5
    readonly property real sliderTrackHeight: 2
}
