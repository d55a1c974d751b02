// Parses the spectrum fixtures with independent parsers (jcampconverter, spc-parser) and writes
// tests/impexp/data/spectra/reference.txt: one line for each spectrum, "file|spectrum|x ...|y ...".
// Run from the repository root after tests/reference/impexp_spectra.py (and, for ours_export.jdx,
// the SpectraReference test with VELTRANE_WRITE_IMPEXP_FIXTURES=1):
//   (cd tests/reference/impexp_spectra && npm ci) && node tests/reference/impexp_spectra/reference.mjs
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { convert } from 'jcampconverter';
import { parse } from 'spc-parser';

const dir = 'tests/impexp/data/spectra';
const lines = [];
const fmt = (a) => Array.from(a, (v) => String(v)).join(' ');

for (const name of readdirSync(dir).sort()) {
  const path = join(dir, name);
  if (name.endsWith('.spc')) {
    const bytes = readFileSync(path);
    const parsed = parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
    parsed.spectra.forEach((s, k) => {
      lines.push(`${name}|${k}|${fmt(s.variables.x.data)}|${fmt(s.variables.y.data)}`);
    });
  } else if (name.endsWith('.jdx')) {
    // The converter reads point tables under their peak-table label.
    const text = readFileSync(path, 'latin1').replaceAll('##XYPOINTS=', '##PEAK TABLE=');
    const result = convert(text, { keepRecordsRegExp: /.*/ });
    result.flatten.filter((entry) => entry.spectra.length > 0).forEach((entry, k) => {
      const s = entry.spectra[0];
      lines.push(`${name}|${k}|${fmt(s.data.x)}|${fmt(s.data.y)}`);
    });
  }
}
writeFileSync(join(dir, 'reference.txt'), lines.join('\n') + '\n');
console.log(`${lines.length} spectra`);
