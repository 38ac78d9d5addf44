target_sources(App PRIVATE
  component/element_ex.h component/element_ex.cpp
  component/ime_input_state.h component/ime_input_state.cpp
)
qt_target_qml_sources(App QML_FILES
  component/ImeInput.qml
  component/ImeCandidateBox.qml
  component/ImeHintBox.qml
  component/MongolLetterBoard.qml
)
