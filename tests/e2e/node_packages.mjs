// Whether the Node packages the end-to-end suites and the read benchmark
// import are installed at the versions package-lock.json pins. CTest runs
// this before them; when it fails they do not run, and this says why.
import { readFileSync } from 'node:fs';

const here = new URL('./', import.meta.url);
const readJson = (relative) => JSON.parse(readFileSync(new URL(relative, here), 'utf8'));

const manifest = readJson('package.json');
const locked = readJson('package-lock.json').packages;
const wanted = Object.keys({ ...manifest.dependencies, ...manifest.devDependencies });

const problems = [];
for (const name of wanted) {
  const pinned = locked[`node_modules/${name}`]?.version;
  let installed;
  try {
    installed = readJson(`node_modules/${name}/package.json`).version;
  } catch {
    problems.push(`${name} is not installed`);
    continue;
  }
  if (installed !== pinned) problems.push(`${name} ${installed} is installed, the lockfile pins ${pinned}`);
}

if (problems.length > 0) {
  console.error(`The Node packages of tests/e2e are missing or stale: ${problems.join('; ')}.`);
  console.error('Install them with: npm ci --prefix tests/e2e (scripts/test.sh does this).');
  process.exit(1);
}
console.log(`Node packages present: ${wanted.join(', ')}.`);
