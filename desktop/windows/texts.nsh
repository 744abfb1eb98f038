; The installer's own texts; the rest are NSIS's Japanese ones (MUI_LANGUAGE "Japanese").
LangString ShortcutComment ${LANG_JAPANESE} "文字カウントエディタ"
LangString TextDocument ${LANG_JAPANESE} "テキスト ドキュメント"
LangString UninstallTop ${LANG_JAPANESE} "カウンテラを削除します。設定も削除するときは、設定にチェックを付けてください。"
LangString UninstallProgram ${LANG_JAPANESE} "カウンテラ"
LangString UninstallProgramText ${LANG_JAPANESE} "プログラム、スタート メニューの項目、.txt ファイルの「プログラムから開く」への登録を削除します。"
LangString UninstallSettings ${LANG_JAPANESE} "設定"
LangString UninstallSettingsText ${LANG_JAPANESE} "カウンテラが覚えている文字数の上限と動作、最近使ったファイルの一覧を削除します。"
