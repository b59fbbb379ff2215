// licences.js - the licences page's texts in the language in use (see
// language.js); the licences themselves stay in their own words.
'use strict';

LessonLanguage.translatePage(LessonLanguage.pick());
