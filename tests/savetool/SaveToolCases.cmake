# One case of the save tool's script tests:
#   cmake -DEXE=path/to/idletree -DCASE=name -DWORK=fresh/dir -P SaveToolCases.cmake
# WORK is emptied first; every run passes --data-dir so that nothing outside WORK is read.
cmake_minimum_required(VERSION 3.25)

foreach(v EXE CASE WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(DATA "${WORK}/data")
set(SAVES "${DATA}/LocalFile/dataFile")
unset(ENV{IDLETREE_SAVE_KEY})

# tool(ARG... [INPUT FILE]): runs `idletree save ARG...` in WORK; sets rc, out and err, with WORK
# written as <W>.
macro(tool)
  cmake_parse_arguments(T "" "INPUT" "" ${ARGN})
  if(T_INPUT)
    set(_input "${T_INPUT}")
  else()
    set(_input /dev/null)
  endif()
  execute_process(COMMAND "${EXE}" save ${T_UNPARSED_ARGUMENTS}
    WORKING_DIRECTORY "${WORK}" INPUT_FILE "${_input}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "${WORK}" "<W>" out "${out}")
  string(REPLACE "${WORK}" "<W>" err "${err}")
endmacro()

function(report what wantRc wantOut wantErr)
  message(SEND_ERROR "${what}\n  exit ${rc}, want ${wantRc}\n"
    "--- stdout:\n${out}\n--- want:\n${wantOut}\n--- stderr:\n${err}\n--- want:\n${wantErr}\n")
endfunction()

# The last run's exit status, stdout and stderr are exactly these.
function(expect what wantRc wantOut wantErr)
  if(NOT rc STREQUAL wantRc OR NOT out STREQUAL wantOut OR NOT err STREQUAL wantErr)
    report("${what}" "${wantRc}" "${wantOut}" "${wantErr}")
  endif()
endfunction()

# As expect, with stderr matched by a regular expression (it quotes the JSON parser's message).
function(expect_err_match what wantRc wantOut errRegex)
  if(NOT rc STREQUAL wantRc OR NOT out STREQUAL wantOut OR NOT err MATCHES "${errRegex}")
    report("${what}" "${wantRc}" "${wantOut}" "matching: ${errRegex}")
  endif()
endfunction()

# The last run printed a stored text: uppercase hex digits in whole 8-byte blocks, no line end.
function(expect_stored what)
  string(LENGTH "${out}" n)
  math(EXPR rest "${n} % 16")
  if(NOT rc STREQUAL "0" OR NOT err STREQUAL "" OR n EQUAL 0 OR NOT rest EQUAL 0
     OR NOT out MATCHES "^[0-9A-F]+$")
    report("${what}" 0 "<uppercase hex, a multiple of 16 digits>" "")
  endif()
endfunction()

# None of the given keys shows in the last run's output.
# A wrong use of the tool, as "ARGS;...|MESSAGE": the reason and the usage on stderr, exit 2. A
# macro, as `tool` is: the run's rc, out and err stay for the caller's further checks.
macro(expect_usage_error line)
  string(REPLACE "|" ";" _usage "${line}")
  list(POP_BACK _usage _message)
  tool(${_usage} --data-dir "${DATA}")
  string(FIND "${err}" "idletree save: ${_message}\n\nUsage: idletree save decode FILE\n" _at)
  if(NOT rc STREQUAL "2" OR NOT out STREQUAL "" OR NOT _at EQUAL 0)
    report("save ${_usage}" 2 "" "idletree save: ${_message} and the usage")
  endif()
endmacro()

function(expect_absent what)
  foreach(secret IN LISTS ARGN)
    string(FIND "${out}${err}" "${secret}" at)
    if(NOT at EQUAL -1)
      message(SEND_ERROR "${what}: the output shows the key")
    endif()
  endforeach()
endfunction()

# Every path under dir with the hash of each file, to show that a run changed nothing.
function(snapshot dir var)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${dir}/*")
  list(SORT entries)
  set(s "")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY "${e}")
      string(APPEND s "${e}/\n")
    else()
      file(SHA256 "${e}" h)
      string(APPEND s "${e} ${h}\n")
    endif()
  endforeach()
  set(${var} "${s}" PARENT_SCOPE)
endfunction()

function(expect_unchanged what dir before)
  snapshot("${dir}" after)
  if(NOT after STREQUAL before)
    message(SEND_ERROR "${what}: the files changed\n--- before:\n${before}--- after:\n${after}")
  endif()
endfunction()

# A game save in the form decode prints it: the unknown key with Chinese text is kept as it is.
set(GLOBAL_JSON [=[{
  "number": "1.5E10",
  "level": 12,
  "zf_upgradeList": [
    1,
    3
  ],
  "bk_buyables": {
    "2": "1.235E5"
  },
  "bd_progress": 0.25,
  "note": "能量点"
}
]=])
set(PERMANENT_JSON [=[{
  "offlineTime": 1700000000000,
  "diamond": "99999",
  "isJoinQQ": true
}
]=])
file(WRITE "${WORK}/global.json" "${GLOBAL_JSON}")
file(WRITE "${WORK}/permanent.json" "${PERMANENT_JSON}")

# Stored texts under the built-in key that encode refuses to make: the cut-off JSON
# {"number":"5  and the game save {"number":"abc"}, whose amount does not parse.
set(STORED_CUT_OFF "C1FF40ABABD1D8033BC5B7CFFBCC1AD1")
set(STORED_BAD_AMOUNT "C1FF40ABABD1D8034CD3627449B48FCE06681FE6AF63D6E6")

set(LINE_NEW_GAME_G "<W>/data/LocalFile/dataFile/GlobalMgr.txt: new game: missing, the game starts from the defaults; backup: none\n")
set(LINE_NEW_GAME_P "<W>/data/LocalFile/dataFile/PermanentMgr.txt: new game: missing, the game starts from the defaults; backup: none\n")
set(LOADS "present, decrypts, parses, loads")

if(CASE STREQUAL "usage")
  tool(--help)
  if(NOT rc STREQUAL "0" OR NOT out MATCHES "^Usage: idletree save decode FILE\n" OR NOT err STREQUAL "")
    report("save --help" 0 "the usage" "")
  endif()
  # Wrong usage: the reason and the usage on stderr, exit 2.
  foreach(row
      "|a subcommand is needed: decode, encode, check, export or import"
      "frob|unknown subcommand 'frob'"
      "decode|decode needs exactly one FILE"
      "decode;a;b|decode needs exactly one FILE"
      "encode;a;b|encode takes at most one FILE"
      "check;a|check takes no FILE (use --data-dir DIR)"
      "decode;a;--key;sh0rt|--key: the save key must be 8 bytes long")
    expect_usage_error("${row}")
    expect_absent("save ${row}" sh0rt)
  endforeach()

elseif(CASE STREQUAL "roundtrip")
  tool(encode global.json --data-dir "${DATA}")
  expect_stored("encode global.json")
  set(stored "${out}")
  file(WRITE "${WORK}/GlobalMgr.txt" "${stored}")

  tool(decode GlobalMgr.txt --data-dir "${DATA}")
  expect("decode of the encoded file" 0 "${GLOBAL_JSON}" "")
  file(WRITE "${WORK}/decoded.json" "${out}")

  # The decoded text encodes back to the very same stored text, from stdin too.
  tool(encode --data-dir "${DATA}" INPUT "${WORK}/decoded.json")
  expect("encode of the decoded text from stdin" 0 "${stored}" "")
  tool(encode - --data-dir "${DATA}" INPUT "${WORK}/decoded.json")
  expect("encode - of the decoded text" 0 "${stored}" "")

  # A byte-order mark and a line end around the digits are tolerated, as the game does.
  string(ASCII 239 187 191 bom)
  file(WRITE "${WORK}/edited.txt" "${bom}${stored}\r\n")
  tool(decode edited.txt --data-dir "${DATA}")
  expect("decode with a byte-order mark and CRLF" 0 "${GLOBAL_JSON}" "")

  # JSON that is not a record is encoded as it is.
  file(WRITE "${WORK}/list.json" "[1, \"x\"]")
  tool(encode list.json --data-dir "${DATA}")
  expect_stored("encode of a list")
  file(WRITE "${WORK}/list.txt" "${out}")
  tool(decode list.txt --data-dir "${DATA}")
  expect("decode of a list" 0 "[\n  1,\n  \"x\"\n]\n" "")

elseif(CASE STREQUAL "encode_errors")
  foreach(row
      "cut.json|{\"number\":|^idletree save encode: 'cut.json' is not JSON: .*parse error at line 1, column 11"
      "amount.json|{\"number\":\"abc\"}|^idletree save encode: 'amount.json' looks like a GlobalMgr record but does not load: \"number\" holds \"abc\", which is not a number\n$"
      "type.json|{\"diamond\":\"5\",\"offlineTime\":\"soon\"}|^idletree save encode: 'type.json' looks like a PermanentMgr record but does not load: \"offlineTime\" should hold a 64-bit whole number but holds string \"soon\"\n$"
      "mixed.json|{\"number\":\"1\",\"diamond\":\"2\"}|^idletree save encode: 'mixed.json' mixes the keys of both records \\(\"number\" of GlobalMgr, \"diamond\" of PermanentMgr\\)\n$")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 text)
    list(GET row 2 regex)
    file(WRITE "${WORK}/${name}" "${text}")
    tool(encode ${name} --data-dir "${DATA}")
    expect_err_match("encode ${name}" 1 "" "${regex}")
  endforeach()
  # Deeper nesting than any record would overflow the stack when printed or read back.
  string(REPEAT "[" 600 open)
  string(REPEAT "]" 600 close)
  file(WRITE "${WORK}/deep.json" "${open}${close}")
  tool(encode deep.json --data-dir "${DATA}")
  expect("encode of JSON nested too deep" 1 "" "idletree save encode: 'deep.json' is not JSON: it nests deeper than 512 levels\n")
  tool(encode --data-dir "${DATA}" INPUT "${WORK}/cut.json")
  expect_err_match("encode of bad JSON on stdin" 1 "" "^idletree save encode: standard input is not JSON: ")
  tool(encode absent.json --data-dir "${DATA}")
  expect("encode of a missing file" 1 "" "idletree save encode: cannot read 'absent.json': no such file\n")
  # A value the game would read as another is encoded as written, with a warning that says so.
  file(WRITE "${WORK}/repair.json" "{\"number\":\"1\",\"level\":-3}")
  tool(encode repair.json --data-dir "${DATA}")
  if(NOT rc STREQUAL "0" OR NOT out MATCHES "^[0-9A-F]+$"
     OR NOT err MATCHES "^idletree save encode: warning: The save's level was -3, which no game can hold. it is read as 1\\.\n$")
    report("encode of a value the game repairs" 0 "<uppercase hex>" "the warning")
  endif()

elseif(CASE STREQUAL "decode_errors")
  tool(decode absent.txt --data-dir "${DATA}")
  expect("missing file" 1 "" "idletree save decode: cannot read 'absent.txt': no such file\n")

  file(WRITE "${WORK}/nothex.txt" "ZZ00000000000000")
  tool(decode nothex.txt --data-dir "${DATA}")
  expect("not hex" 1 "" "idletree save decode: 'nothex.txt' cannot be decrypted: the encrypted text holds a character that is not a hexadecimal digit at position 0\n")

  file(WRITE "${WORK}/cut.txt" "${STORED_CUT_OFF}")
  tool(decode cut.txt --data-dir "${DATA}")
  expect_err_match("not JSON" 1 "" "^idletree save decode: 'cut.txt' decrypts but is not JSON \\(a wrong key or a damaged file\\): .*parse error")

  # A wrong key: no output, a clear reason, and neither key shown.
  tool(encode global.json --key "k3y-one!" --data-dir "${DATA}")
  expect_stored("encode with --key")
  file(WRITE "${WORK}/keyed.txt" "${out}")
  tool(decode keyed.txt --key "k3y-two!" --data-dir "${DATA}")
  expect("wrong key" 1 "" "idletree save decode: 'keyed.txt' cannot be decrypted: the padding is wrong after decryption (a wrong key or a damaged file)\n")
  expect_absent("wrong key" "k3y-one!" "k3y-two!")
  tool(decode keyed.txt --data-dir "${DATA}")
  expect_err_match("the built-in key on a file of another key" 1 "" "padding is wrong")
  tool(decode keyed.txt --key "k3y-one!" --data-dir "${DATA}")
  expect("the right key" 0 "${GLOBAL_JSON}" "")

elseif(CASE STREQUAL "key_sources")
  # The setting Save.DesKey in the data directory's settings, read without changing the file.
  file(WRITE "${DATA}/settings.json" "{\"Save.DesKey\": \"s3ttings\", \"Setting.Language\": \"zh\"}")
  snapshot("${DATA}" before)
  tool(encode global.json --data-dir "${DATA}")
  expect_stored("encode under the setting")
  file(WRITE "${WORK}/setting.txt" "${out}")
  tool(decode setting.txt --key s3ttings --data-dir "${DATA}")
  expect("decode with the setting's key" 0 "${GLOBAL_JSON}" "")
  file(MAKE_DIRECTORY "${WORK}/plain")
  tool(decode setting.txt --data-dir "${WORK}/plain")
  expect_err_match("the built-in key where there is no setting" 1 "" "padding is wrong")
  expect_unchanged("the settings" "${DATA}" "${before}")

  # The environment comes before the setting.
  set(ENV{IDLETREE_SAVE_KEY} "envkey12")
  tool(encode global.json --data-dir "${DATA}")
  expect_stored("encode under the environment's key")
  unset(ENV{IDLETREE_SAVE_KEY})
  file(WRITE "${WORK}/env.txt" "${out}")
  tool(decode env.txt --key envkey12 --data-dir "${DATA}")
  expect("decode with the environment's key" 0 "${GLOBAL_JSON}" "")

  # Damaged settings: the game would use its defaults, so the built-in key; the file stays put.
  file(MAKE_DIRECTORY "${WORK}/bad")
  file(WRITE "${WORK}/bad/settings.json" "{oops")
  tool(encode global.json --data-dir "${WORK}/plain")
  file(WRITE "${WORK}/builtin.txt" "${out}")
  snapshot("${WORK}/bad" before)
  tool(decode builtin.txt --data-dir "${WORK}/bad")
  expect("damaged settings" 0 "${GLOBAL_JSON}" "idletree save decode: warning: the settings '<W>/bad/settings.json' cannot be used (not JSON: syntax error at byte 2); using the built-in key, as the game would\n")
  expect_unchanged("damaged settings" "${WORK}/bad" "${before}")

  # A setting that is not 8 bytes is an error that does not show it.
  file(MAKE_DIRECTORY "${WORK}/k5")
  file(WRITE "${WORK}/k5/settings.json" "{\"Save.DesKey\": \"abcde\"}")
  tool(check --data-dir "${WORK}/k5")
  expect("a setting of the wrong length" 1 "" "idletree save check: the save key from the setting Save.DesKey in '<W>/k5/settings.json' is not 8 bytes long\n")
  expect_absent("a setting of the wrong length" abcde)

elseif(CASE STREQUAL "check_empty")
  # An empty data directory is a new game, and checking it creates nothing.
  snapshot("${WORK}" before)
  tool(check --data-dir "${DATA}")
  expect("check of an empty directory" 0 "${LINE_NEW_GAME_G}${LINE_NEW_GAME_P}" "")
  tool(check --data-dir "${WORK}/absent")
  string(REPLACE "/data/" "/absent/" want "${LINE_NEW_GAME_G}${LINE_NEW_GAME_P}")
  expect("check of a missing directory" 0 "${want}" "idletree save check: note: the data directory '<W>/absent' does not exist\n")
  expect_unchanged("check of an empty directory" "${WORK}" "${before}")
  # A file given as the directory holds no game at all.
  file(WRITE "${WORK}/plain.txt" "not a directory")
  tool(check --data-dir "${WORK}/plain.txt")
  expect("check of a file as the directory" 1 "" "idletree save check: the data directory '<W>/plain.txt' is not a directory\n")
  tool(export --data-dir "${WORK}/plain.txt")
  expect("export from a file as the directory" 1 "" "idletree save export: the data directory '<W>/plain.txt' is not a directory\n")

elseif(CASE STREQUAL "check_good")
  file(MAKE_DIRECTORY "${SAVES}")
  tool(encode global.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/GlobalMgr.txt" "${out}")
  file(WRITE "${SAVES}/GlobalMgr.txt.bak" "${out}")
  tool(encode permanent.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/PermanentMgr.txt" "${out}")
  snapshot("${WORK}" before)

  tool(check --data-dir "${DATA}")
  expect("check of good files" 0
    "<W>/data/LocalFile/dataFile/GlobalMgr.txt: ok: ${LOADS}; backup: ${LOADS}\n<W>/data/LocalFile/dataFile/PermanentMgr.txt: ok: ${LOADS}; backup: none\n"
    "")
  tool(decode "${SAVES}/PermanentMgr.txt" --data-dir "${DATA}")
  expect("decode of a save in place" 0 "${PERMANENT_JSON}" "")
  expect_unchanged("check of good files" "${WORK}" "${before}")

  # Without its file the game loads the backup.
  file(RENAME "${SAVES}/PermanentMgr.txt" "${SAVES}/PermanentMgr.txt.bak")
  tool(check --data-dir "${DATA}")
  expect("check of a record kept only in its backup" 0
    "<W>/data/LocalFile/dataFile/GlobalMgr.txt: ok: ${LOADS}; backup: ${LOADS}\n<W>/data/LocalFile/dataFile/PermanentMgr.txt: ok: missing, the game loads the backup; backup: ${LOADS}\n"
    "")

elseif(CASE STREQUAL "check_damaged")
  file(MAKE_DIRECTORY "${SAVES}")
  tool(encode global.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/GlobalMgr.txt.bak" "${out}")
  file(WRITE "${SAVES}/GlobalMgr.txt" "${STORED_BAD_AMOUNT}")
  file(WRITE "${SAVES}/PermanentMgr.txt.bak" "not a save")
  snapshot("${WORK}" before)

  tool(check --data-dir "${DATA}")
  expect("check of damaged files" 1
    "<W>/data/LocalFile/dataFile/GlobalMgr.txt: damaged: present, decrypts, parses, does not load (\"number\" holds \"abc\", which is not a number); backup: ${LOADS}\n<W>/data/LocalFile/dataFile/PermanentMgr.txt: damaged: missing, and the backup the game would load is damaged; backup: present, does not decrypt (the encrypted text holds a character that is not a hexadecimal digit at position 0)\n"
    "idletree save check: damaged: GlobalMgr.txt, PermanentMgr.txt\n")
  expect_unchanged("check of damaged files" "${WORK}" "${before}")

  # Each step that can fail is named.
  file(REMOVE "${SAVES}/PermanentMgr.txt.bak")
  file(WRITE "${SAVES}/PermanentMgr.txt" "${STORED_CUT_OFF}")
  tool(check --data-dir "${DATA}")
  if(NOT rc STREQUAL "1" OR NOT err STREQUAL "idletree save check: damaged: GlobalMgr.txt, PermanentMgr.txt\n"
     OR NOT out MATCHES "/dataFile/PermanentMgr.txt: damaged: present, decrypts, does not parse \\(.*parse error.*\\); backup: none\n$")
    report("check of a file that is not JSON" 1 "PermanentMgr.txt: damaged: ... does not parse ..." "")
  endif()

elseif(CASE STREQUAL "check_repairs")
  # Values no game can hold load as the nearest it can: the check says which, and stays ok.
  file(MAKE_DIRECTORY "${SAVES}")
  file(WRITE "${WORK}/odd.json" [=[{"level": -3, "bk_buyables": {"1": "-5"}}]=])
  tool(encode odd.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/GlobalMgr.txt" "${out}")
  tool(check --data-dir "${DATA}")
  expect("check of a save with values no game can hold" 0
    "<W>/data/LocalFile/dataFile/GlobalMgr.txt: ok: ${LOADS} (repairing 2: The save's level was -3, which no game can hold; it is read as 1. The save's bk_buyables entry 1 was -5, which no game can hold; it is read as 0.); backup: none\n<W>/data/LocalFile/dataFile/PermanentMgr.txt: new game: missing, the game starts from the defaults; backup: none\n"
    "")

elseif(CASE STREQUAL "transfer_roundtrip")
  # Both files as one line, and that line into a fresh data directory: the same stored texts.
  file(MAKE_DIRECTORY "${SAVES}")
  tool(encode global.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/GlobalMgr.txt" "${out}")
  set(global "${out}")
  tool(encode permanent.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/PermanentMgr.txt" "${out}")
  set(permanent "${out}")
  snapshot("${DATA}" before)

  tool(export --data-dir "${DATA}")
  if(NOT rc STREQUAL "0" OR NOT err STREQUAL ""
     OR NOT out MATCHES "^IDLETREE-SAVE-1:${global}\\.${permanent}\\.[0-9A-F]+\n$")
    report("export" 0 "IDLETREE-SAVE-1:<global>.<permanent>.<checksum>" "")
  endif()
  set(line "${out}")
  tool(export --out line.txt --data-dir "${DATA}")
  expect("export --out" 0 "" "")
  file(READ "${WORK}/line.txt" written)
  if(NOT written STREQUAL line)
    message(SEND_ERROR "export --out wrote\n${written}\nnot\n${line}")
  endif()
  expect_unchanged("export" "${DATA}" "${before}")

  file(MAKE_DIRECTORY "${WORK}/other")
  tool(import --in line.txt --data-dir "${WORK}/other")
  expect("import into an empty directory" 0 "imported into '<W>/other/LocalFile/dataFile'\n" "")
  file(READ "${WORK}/other/LocalFile/dataFile/GlobalMgr.txt" g)
  file(READ "${WORK}/other/LocalFile/dataFile/PermanentMgr.txt" p)
  if(NOT g STREQUAL global OR NOT p STREQUAL permanent)
    message(SEND_ERROR "import did not write the exported files")
  endif()
  tool(check --data-dir "${WORK}/other")
  expect("check after the import" 0
    "<W>/other/LocalFile/dataFile/GlobalMgr.txt: ok: ${LOADS}; backup: none\n<W>/other/LocalFile/dataFile/PermanentMgr.txt: ok: ${LOADS}; backup: none\n"
    "")

  # Over a save from standard input, line breaks and all: the old files are copied aside first.
  file(WRITE "${WORK}/other/LocalFile/dataFile/GlobalMgr.txt" "${STORED_BAD_AMOUNT}")
  string(SUBSTRING "${line}" 0 40 head)
  string(SUBSTRING "${line}" 40 -1 tail)
  file(WRITE "${WORK}/wrapped.txt" "${head}\r\n  ${tail}")
  tool(import - --data-dir "${WORK}/other" INPUT "${WORK}/wrapped.txt")
  if(NOT rc STREQUAL "0" OR NOT err STREQUAL ""
     OR NOT out MATCHES "^imported into '<W>/other/LocalFile/dataFile'; the previous files are in '<W>/other/LocalFile/dataFile/backup-[0-9]+-[0-9]+'\n$")
    report("import over a save" 0 "imported ...; the previous files are in ..." "")
  endif()
  file(GLOB kept "${WORK}/other/LocalFile/dataFile/backup-*/GlobalMgr.txt")
  file(READ "${kept}" old)
  file(READ "${WORK}/other/LocalFile/dataFile/GlobalMgr.txt" g)
  if(NOT old STREQUAL STORED_BAD_AMOUNT OR NOT g STREQUAL global)
    message(SEND_ERROR "import over a save: the backup or the new file is wrong")
  endif()

elseif(CASE STREQUAL "transfer_refused")
  file(MAKE_DIRECTORY "${SAVES}")
  tool(export --data-dir "${DATA}")
  expect("export without a save" 1 "" "idletree save export: there is no save to export: '<W>/data/LocalFile/dataFile/GlobalMgr.txt' is missing\n")
  tool(encode global.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/GlobalMgr.txt" "${out}")
  file(WRITE "${SAVES}/PermanentMgr.txt" "${STORED_CUT_OFF}")
  tool(export --data-dir "${DATA}")
  expect_err_match("export of a damaged save" 1 "" "^idletree save export: '<W>/data/LocalFile/dataFile/PermanentMgr.txt' cannot be exported: it decrypts with this save key but is not a record")
  # A stray character cannot come from another key: the file is named damaged, no more.
  file(WRITE "${SAVES}/PermanentMgr.txt" "C1FF40ABZBD1D8033BC5B7CFFBCC1AD1")
  tool(export --data-dir "${DATA}")
  expect_err_match("export of a file with a stray character" 1 "" "cannot be exported: it is damaged: the encrypted text holds a character that is not a hexadecimal digit at position 8\n$")
  tool(encode permanent.json --data-dir "${DATA}")
  file(WRITE "${SAVES}/PermanentMgr.txt" "${out}")
  tool(export --data-dir "${DATA}")
  string(STRIP "${out}" line)
  # A line of another key, made from the same files.
  tool(export --key "k3y-one!" --data-dir "${DATA}")
  expect_err_match("export under another key" 1 "" "cannot be exported: it does not decrypt with this save key .*: it is damaged or was made with another key")

  string(LENGTH "${line}" n)
  math(EXPR cut "${n} - 5")
  string(SUBSTRING "${line}" 0 ${cut} truncated)
  # One digit of the first record changed.
  string(SUBSTRING "${line}" 0 20 a)
  string(SUBSTRING "${line}" 20 1 c)
  string(SUBSTRING "${line}" 21 -1 b)
  if(c STREQUAL "0")
    set(c 1)
  else()
    set(c 0)
  endif()
  set(ALL_BAD "the save files were not changed\n$")
  snapshot("${DATA}" before)
  foreach(row
      "truncated|${truncated}|^idletree save import: the save line is damaged or incomplete: its checksum does not match; ${ALL_BAD}"
      "mistyped|${a}${c}${b}|^idletree save import: the save line is damaged or incomplete: its checksum does not match; ${ALL_BAD}"
      "half|${a}|^idletree save import: the save line is incomplete: a part is missing; ${ALL_BAD}"
      "text|hello|^idletree save import: the text is not a save line; ${ALL_BAD}"
      "empty||^idletree save import: the text is empty; ${ALL_BAD}"
      "newer|IDLETREE-SAVE-2:AB.CD.EF|^idletree save import: the save line is of a format this version does not know; ${ALL_BAD}")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 text)
    list(GET row 2 regex)
    file(WRITE "${WORK}/${name}.txt" "${text}")
    tool(import --in ${name}.txt --data-dir "${DATA}")
    expect_err_match("import of a ${name} line" 1 "" "${regex}")
  endforeach()
  # The right line under another key: a clear reason, neither key shown.
  file(WRITE "${WORK}/line.txt" "${line}")
  tool(import --in line.txt --key "k3y-two!" --data-dir "${DATA}")
  expect("import under another key" 1 "" "idletree save import: it was made with another save key: its GlobalMgr.txt part cannot be decrypted with this one; the save files were not changed\n")
  expect_absent("import under another key" "k3y-two!")
  expect_unchanged("refused imports" "${DATA}" "${before}")

  # Wrong usage.
  foreach(row
      "import|import needs exactly one of --in FILE and - (standard input)"
      "import;-;--in;line.txt|import needs exactly one of --in FILE and - (standard input)"
      "import;line.txt|import takes the line from --in FILE or - (standard input)"
      "export;x|export takes no FILE (use --out FILE)"
      "export;--in;line.txt|--in is for import"
      "check;--out;x|--out is for export")
    expect_usage_error("${row}")
  endforeach()
  expect_unchanged("wrong usage" "${DATA}" "${before}")

else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()
