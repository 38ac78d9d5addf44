import QtQuick
import QtQuick.Controls
import Varuno

// The QR sign-in dialog: a 580 x 350 card with the title, the QR box (spinner, code, the
// scanning user's avatar, or the error with a refresh button), the agreement check box with
// its text and links, and three help links. A click beside the card or Escape closes it.
Item {
    id: host
    objectName: "loginDialogHost"
    // A page opened from the dialog (scan help) stands above it until the user goes back.
    property int openedAtDepth: 0
    visible: LoginDialog.shown && Router.depth <= openedAtDepth
    readonly property var controller: LoginDialog.controller
    Connections {
        target: LoginDialog
        function onShownChanged() {
            if (LoginDialog.shown)
                host.openedAtDepth = Router.depth
        }
    }

    Keys.onEscapePressed: LoginDialog.close()
    onVisibleChanged: if (visible) forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea {
            anchors.fill: parent
            onClicked: LoginDialog.close()
        }
    }
    Rectangle {
        objectName: "loginDialog"
        anchors.centerIn: parent
        // 580 wide where the content fits; the title's and help links' columns are as wide as
        // the fonts make them, and the card grows to hold them rather than cut them off.
        width: Math.max(580, content.width + 2 * 20)
        height: 350
        radius: 8
        color: Theme.surface
        MouseArea { anchors.fill: parent }

        Row {
            id: content
            anchors.centerIn: parent
            height: parent.height
            Item {
                width: title.width
                height: parent.height
                MongolText {
                    id: title
                    objectName: "loginTitle"
                    y: 50
                    text: Strings.text("login_with_qr_code")
                    height: Math.min(naturalHeight, parent.height - 100)
                    font.family: Theme.titleFontFamily
                    font.pixelSize: Theme.titleFontSize
                    color: Theme.text
                }
            }
            Item { width: 16; height: 1 }
            Rectangle {
                objectName: "loginQrBox"
                anchors.verticalCenter: parent.verticalCenter
                width: 240
                height: 240
                radius: 8
                color: "white"
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.1)
                LoadStateView {
                    anchors.fill: parent
                    visible: host.controller ? host.controller.agreed : false
                    controller: host.controller
                    builder: Component {
                        Item {
                            property var value
                            QrCode {
                                objectName: "loginQrCode"
                                anchors.fill: parent
                                anchors.margins: 8
                                visible: host.controller && host.controller.stage === 0
                                text: parent.value ? parent.value : ""
                            }
                            TesmarImage {
                                objectName: "loginAvatar"
                                anchors.fill: parent
                                visible: host.controller && host.controller.stage === 1
                                cornerRadius: 8
                                source: visible && parent.value ? parent.value : ""
                            }
                        }
                    }
                    errorView: Component {
                        Item {
                            property string errorMessage
                            objectName: "loginError"
                            Row {
                                anchors.centerIn: parent
                                spacing: 16
                                MongolText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Strings.text("qr_code_error")
                                    height: Math.min(naturalHeight, 200)
                                    color: Theme.error
                                }
                                CircleIconButton {
                                    objectName: "loginRefresh"
                                    anchors.verticalCenter: parent.verticalCenter
                                    icon: FrameIcons.refresh
                                    iconColor: Theme.text
                                    onClicked: host.controller.connectSocket()
                                }
                            }
                        }
                    }
                }
            }
            Item { width: 16; height: 1 }
            Column {
                objectName: "loginAgreementBlock"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                CheckBox {
                    objectName: "loginAgree"
                    anchors.horizontalCenter: parent.horizontalCenter
                    checked: host.controller ? host.controller.agreed : true
                    onToggled: if (host.controller) host.controller.agreed = checked
                }
                MongolText {
                    id: agreement
                    objectName: "loginAgreement"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 290
                    maxLines: 10
                    elide: false
                    clip: true
                    font.pixelSize: 14
                    color: Theme.text
                    runs: [
                        { text: "\uE259 \uE2D0\uE277\uE326\uE276\uE2EB\uE2FC\uE276\uE2F0\uE317\uE27B \uE321\uE27E\uE2B5 \uE2E3\uE277\uE325\uE274 \uE25A",
                          color: "#1E88E5", link: "agreementPageUrl" },
                        { text: " \uE2C2\uE292\uE320\uE296 " },
                        { text: "\uE259 \uE2E3\uE277\uE301\uE27E\uE2ED\uE2AC\uE2B5 \uE2D0\uE277\uE326\uE276\uE2EB\uE2FC\uE276\uE2F0\uE317\uE27B\n\uE321\uE27E\uE2B5 \uE2E3\uE278\uE325\uE274 \uE25A",
                          color: "#1E88E5", link: "memberAgreementPageUrl" },
                        { text: " \uE321\uE27B \uE28C\uE2BE\uE301\uE27E\uE2EE\uE301\uE26C\uE2B5 \uE2F2\uE2A9\uE328\uE30B\uE276\uE2EB\uE278\uE2B5 \uE31A\uE2A9\uE2C7\uE301\uE27E\uE320\uE276\uE326\uE276\uE2B6\uE26A" }
                    ]
                    onLinkActivated: action => LoginDialog.openUrl(action)
                }
            }
            Item { width: 10; height: 1 }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                HelpLink {
                    objectName: "loginScanHelp"
                    text: Strings.text("scan_help")
                    onClicked: Navigation.to("/scan/help")
                }
                HelpLink {
                    objectName: "loginInstallHelp"
                    text: Strings.text("install_new_version_help")
                    onClicked: LoginDialog.openUrl("serviceHomePageUrl")
                }
                HelpLink {
                    objectName: "loginScanLossHelp"
                    text: Strings.text("scan_loss_help")
                    onClicked: LoginDialog.showScanLossHelp()
                }
            }
        }
    }

    component HelpLink: Item {
        id: link
        property alias text: caption.text
        signal clicked()
        width: caption.width
        height: caption.height + 100
        MongolText {
            id: caption
            objectName: "loginHelpCaption"
            y: 50
            height: Math.min(naturalHeight, 350 - 100)
            color: "#1E88E5"
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: link.clicked()
        }
    }
}
