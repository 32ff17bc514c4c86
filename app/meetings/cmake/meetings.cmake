# Meetings: the meeting record and calendar access, the meetings store and
# settings, the note template language with its date formats, the note files
# in the user's folder, and the next-meeting countdown that the menu and
# Caret share.
target_sources(wf_meetings PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/text_characters.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_date_format.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_link.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_calendar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/calendar_meeting_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_template.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/note_front_matter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_note_ref.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_note_folder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meetings_settings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meetings_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/next_meeting.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/meeting_title_lines.cpp
)

wf_add_test_support(meetings HEADERS meeting_test_support.h LINKS wf_meetings wf_test_support)

wf_add_test(meetings_test THREADS
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_date_format_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_template_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/note_front_matter_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_note_ref_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_note_folder_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/calendar_meeting_store_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meetings_settings_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meetings_store_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/next_meeting_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/meeting_title_lines_test.cpp
  LINKS wf_meetings wf_meetings_test_support wf_platform_fake)

wf_add_fuzz_target(meeting_template_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/meeting_template_fuzz.cpp
  LINKS wf_meetings
  CORPUS fuzz/corpus/meeting_template)
