// The configuration editor (Debian's CodeMirror): keys and comments
// coloured, lint's problems marked at their lines as the user types, and a
// suggestion put in the place of the misspelt text it was made for.

const CodeMirror = window.CodeMirror;

CodeMirror.defineSimpleMode('vrz-configuration', {
  start: [
    {regex: /\s*#.*/, token: 'comment', sol: true},
    {regex: /\s*__[A-Za-z0-9_ ]+:/, token: 'keyword', sol: true},
    {regex: /\\\\\s*$/, token: 'meta'},
  ],
});

function escapeForRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// Where written stands in the lines of a problem (its line and the lines
// that continue it), as the checker reads it: letters in any case.
export function findWritten(lines, firstLine, written) {
  const pattern = new RegExp(`(^|[^A-Za-z0-9_])(${escapeForRegExp(written)})(?=$|[^A-Za-z0-9_])`, 'i');
  for (let line = firstLine; line < lines.length; line++) {
    const found = pattern.exec(lines[line]);
    if (found) {
      const start = found.index + found[1].length;
      return {line, start, end: start + found[2].length};
    }
    if (!/\\\\\s*$/.test(lines[line])) break;
  }
  return null;
}

// A suggestion in the case the user wrote in.
function inWrittenCase(suggestion, asWritten) {
  return asWritten === asWritten.toLowerCase() ? suggestion.toLowerCase() : suggestion;
}

function annotation(problem, lines) {
  const line = problem.line - 1;
  const place = problem.written ? findWritten(lines, line, problem.written) : null;
  const from = place ? CodeMirror.Pos(place.line, place.start) : CodeMirror.Pos(line, 0);
  const to = place ? CodeMirror.Pos(place.line, place.end) : CodeMirror.Pos(line, (lines[line] || '').length);
  return {from, to, message: problem.text, severity: problem.severity};
}

// lintText(text) gives lint's JSON object; linted(result) hears of each one.
export function makeEditor(element, text, lintText, linted) {
  const getAnnotations = async (content, updateLinting) => {
    try {
      const result = await lintText(content);
      linted(result, null);
      const lines = content.split('\n');
      updateLinting(result.problems.filter((p) => p.line !== null).map((p) => annotation(p, lines)));
    } catch (error) {
      linted(null, error);
      updateLinting([]);
    }
  };
  getAnnotations.async = true;
  return CodeMirror(element, {
    value: text,
    mode: 'vrz-configuration',
    lineNumbers: true,
    gutters: ['CodeMirror-lint-markers'],
    lint: {getAnnotations, delay: 300},
  });
}

// Puts suggestion where the problem's written text stands; false when the
// text is no longer there.
export function applySuggestion(editor, problem, suggestion) {
  const lines = editor.getValue().split('\n');
  const place = findWritten(lines, problem.line - 1, problem.written);
  if (!place) return false;
  const asWritten = lines[place.line].slice(place.start, place.end);
  editor.replaceRange(inWrittenCase(suggestion, asWritten),
                      CodeMirror.Pos(place.line, place.start), CodeMirror.Pos(place.line, place.end));
  editor.focus();
  return true;
}
