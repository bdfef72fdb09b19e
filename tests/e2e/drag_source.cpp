// A program of the end-to-end tests that drags files as a file manager does: a small window,
// titled "Drag source", that starts a drag of the files named on its command line when it is
// pressed, offering their addresses and the same as text, for a copy or a move. Once the drag
// has ended it prints what the target took ("copy", "move", "link" or "ignore"); it stays a
// while longer, since the target asks for the dropped data only after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

// Long enough for any target to have asked for what was dropped.
constexpr int LINGER_MS = 10000;

class CDragSource : public QWidget {
 public:
  explicit CDragSource(QStringList files) : m_files(std::move(files)) {
    setWindowTitle(QStringLiteral("Drag source"));
    setFixedSize(160, 80);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    QList<QUrl> urls;
    QStringList lines;
    for (const QString& file : m_files) {
      urls.append(QUrl::fromLocalFile(file));
      lines.append(urls.back().toString());
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(lines.join(QLatin1Char('\n')));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction taken = drag->exec(Qt::CopyAction | Qt::MoveAction);
    std::printf("%s\n", taken == Qt::CopyAction   ? "copy"
                        : taken == Qt::MoveAction ? "move"
                        : taken == Qt::LinkAction ? "link"
                                                  : "ignore");
    std::fflush(stdout);
    QTimer::singleShot(LINGER_MS, qApp, &QApplication::quit);
  }

 private:
  QStringList m_files;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CDragSource source(QApplication::arguments().mid(1));
  source.move(0, 0);
  source.show();
  return QApplication::exec();
}
