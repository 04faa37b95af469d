// A C# program over liborvosdk through platform invoke, run by csharp_test
// against a simulated controller: `mono csharp_driver.exe <port>`; prints
// key=value lines.
using System;
using System.Runtime.InteropServices;
using System.Text;

[StructLayout(LayoutKind.Sequential)]
struct CircleParameters_C {
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)] public double[] pose_via;
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)] public double[] pose_to;
  public double a, v, blend_radius, duration, helix, spiral, direction;
  public int loop_times;
}

[StructLayout(LayoutKind.Sequential)]
struct Payload_C {
  public double mass;
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 3)] public double[] cog;
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 3)] public double[] aom;
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)] public double[] inertia;
}

[StructLayout(LayoutKind.Sequential)]
struct RobotMsg_C {
  public ulong timestamp;
  public int level;
  public int code;
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 100)] public byte[] source;
  [MarshalAs(UnmanagedType.ByValArray, SizeConst = 800)] public byte[] args;  // 8 rows of 100
}

static class Orvo {
  const string Lib = "orvosdk";
  [DllImport(Lib)] public static extern IntPtr rpc_create_client(int mode);
  [DllImport(Lib)] public static extern void rpc_destroy_client(IntPtr cli);
  [DllImport(Lib)] public static extern int rpc_connect(IntPtr cli, string ip, int port);
  [DllImport(Lib)] public static extern int rpc_login(IntPtr cli, string user, string password);
  [DllImport(Lib)] public static extern int rpc_setRequestTimeout(IntPtr cli, int timeout);
  [DllImport(Lib)] public static extern int rpc_errorCode(IntPtr cli);
  [DllImport(Lib)] public static extern IntPtr rpc_getMath(IntPtr cli);
  [DllImport(Lib)] public static extern IntPtr rpc_getSystemInfo(IntPtr cli);
  [DllImport(Lib)] public static extern IntPtr rpc_getRegisterControl(IntPtr cli);
  [DllImport(Lib)] public static extern IntPtr rpc_getRobotInterface(IntPtr cli, string name);
  [DllImport(Lib)] public static extern IntPtr robot_getTrace(IntPtr robot);
  [DllImport(Lib)] public static extern int poseAdd(IntPtr h, double[] p1, double[] p2, [Out] double[] result);
  [DllImport(Lib)] public static extern byte getBoolOutput(IntPtr h, uint address);
  [DllImport(Lib)] public static extern int getControlSoftwareFullVersion(IntPtr h, [Out] byte[] result);
  [DllImport(Lib, EntryPoint = "alarm")] public static extern int TraceAlarm(IntPtr h, int level, int code, string[] args);
  [DllImport(Lib)] public static extern int peek(IntPtr h, ulong num, ulong last_time, [Out] RobotMsg_C[] result);
}

static class Driver {
  static string Text(byte[] bytes) {
    int n = Array.IndexOf(bytes, (byte)0);
    return Encoding.ASCII.GetString(bytes, 0, n < 0 ? bytes.Length : n);
  }

  static int Main(string[] argv) {
    Console.WriteLine("size_circle=" + Marshal.SizeOf(typeof(CircleParameters_C)));
    Console.WriteLine("size_payload=" + Marshal.SizeOf(typeof(Payload_C)));
    Console.WriteLine("size_msg=" + Marshal.SizeOf(typeof(RobotMsg_C)));
    IntPtr cli = Orvo.rpc_create_client(0);
    Orvo.rpc_setRequestTimeout(cli, 2000);
    Console.WriteLine("connect=" + Orvo.rpc_connect(cli, "127.0.0.1", int.Parse(argv[0])));
    Console.WriteLine("login=" + Orvo.rpc_login(cli, "orvo", "739048"));

    double[] r = new double[6];
    Orvo.poseAdd(Orvo.rpc_getMath(cli), new double[] {0.1, 0.2, 0.3, 0, 0, 0}, new double[] {1, 2, 3, 0, 0, 0}, r);
    Console.WriteLine("pose_add=" + string.Join(",", Array.ConvertAll(r, x => x.ToString("R"))));

    Console.WriteLine("bool_output=" + Orvo.getBoolOutput(Orvo.rpc_getRegisterControl(cli), 5));

    byte[] version = new byte[32];
    Console.WriteLine("version_ret=" + Orvo.getControlSoftwareFullVersion(Orvo.rpc_getSystemInfo(cli), version));
    Console.WriteLine("version=" + Text(version));

    IntPtr trace = Orvo.robot_getTrace(Orvo.rpc_getRobotInterface(cli, "R1"));
    Console.WriteLine("alarm=" + Orvo.TraceAlarm(trace, 2, 9, new string[] {"p", null}));

    RobotMsg_C[] msgs = new RobotMsg_C[2];
    Console.WriteLine("peek=" + Orvo.peek(trace, 2, 0, msgs));
    Console.WriteLine("msg0=" + msgs[0].timestamp + "," + msgs[0].code + "," + Text(msgs[0].source));
    byte[] row1 = new byte[100];
    Array.Copy(msgs[1].args, 100, row1, 0, 100);
    Console.WriteLine("msg1_arg1=" + Text(row1));

    Orvo.poseAdd(Orvo.rpc_getMath(cli), new double[6], new double[6], r);  // scripted to fail
    Console.WriteLine("error=" + Orvo.rpc_errorCode(cli));
    Orvo.rpc_destroy_client(cli);
    return 0;
  }
}
