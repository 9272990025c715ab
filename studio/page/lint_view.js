// Lint's findings beside the editor: the verdict, each problem with its line
// and a button for each suggestion, and the decoys of each magic word (the
// variants the fuzzy value makes the recognizer hear as well).

function element(tag, text, className) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  if (className) made.className = className;
  return made;
}

export {element};

// apply(problem, suggestion) puts a suggestion in place.
export function showLint(result, error, apply) {
  const verdict = document.getElementById('lint-verdict');
  const list = document.getElementById('problems');
  list.replaceChildren();
  if (error) {
    verdict.textContent = `Lint could not run: ${error.message}`;
    verdict.className = 'verdict-bad';
    return;
  }
  const errors = result.problems.filter((p) => p.severity === 'error').length;
  const warnings = result.problems.length - errors;
  verdict.textContent = `${errors} error${errors === 1 ? '' : 's'}, ${warnings} warning${warnings === 1 ? '' : 's'}: ` +
                        `the configuration ${result.verdict}`;
  verdict.className = result.verdict === 'compiles' ? 'verdict-good' : 'verdict-bad';
  for (const problem of result.problems) {
    const item = element('li', `${problem.line === null ? 'File' : `Line ${problem.line}`}: ${problem.text}`,
                         problem.severity);
    for (const suggestion of problem.suggestions) {
      const button = element('button', `Use ${suggestion}`, 'apply');
      button.type = 'button';
      button.addEventListener('click', () => apply(problem, suggestion));
      item.append(button);
    }
    list.append(item);
  }
}

export function showDecoys(result, fuzzy) {
  const decoys = document.getElementById('decoys');
  if (!result || result['magic words'].length === 0) {
    decoys.textContent = '';
    return;
  }
  decoys.textContent = result['magic words'].map((magic) =>
    magic.variants.length === 0
      ? `${magic.word}: no decoys at fuzzy value ${fuzzy}`
      : `${magic.word} is also heard as ${magic.variants.join(', ')} at fuzzy value ${fuzzy}`).join('. ');
}
